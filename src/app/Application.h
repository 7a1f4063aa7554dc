#pragma once

// The application object: the program's name and icon, and its error reporting.

#include <QApplication>

// Every event handler runs under a guard: an exception that escapes one is shown to the user in
// an error message, and the program goes on with the next event.
class TApplication : public QApplication {
    Q_OBJECT
public:
    TApplication(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;
};

// Shows the message of the exception being handled; call it from a catch block.
void ShowException();
