#pragma once

// The application object: the program's name and icon, and its error reporting.

#include <QApplication>

#include <concepts>
#include <utility>

// Every event runs under a guard: an exception that escapes its handler is shown to the user in an
// error message, and the program goes on with the next event.
class TApplication : public QApplication {
    Q_OBJECT
public:
    TApplication(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;
};

// Shows the message of the exception being handled; call it from a catch block.
void ShowException();

// A handler for a signal that lets no exception out into Qt's code, which does not expect one:
// an error is shown right there, as the application shows any other.
template <typename THandler>
auto Guarded(THandler handler)
{
    return [handler = std::move(handler)]<typename... TArguments>(TArguments &&...arguments)
        requires std::invocable<const THandler &, TArguments...>
    {
        try {
            handler(std::forward<TArguments>(arguments)...);
        } catch (...) {
            ShowException();
        }
    };
}
