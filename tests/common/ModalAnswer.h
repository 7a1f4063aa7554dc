#pragma once

// Answers a modal dialog from inside its own event loop: the test arranges the answer, then
// does what opens the dialog.

#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <functional>

inline void AnswerNextModal(std::function<void(QDialog &)> answer)
{
    auto *watch = new QTimer;
    watch->setInterval(5);
    QObject::connect(watch, &QTimer::timeout, [watch, answer = std::move(answer)] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        watch->stop();
        watch->deleteLater();
        answer(*dialog);
    });
    watch->start();
}
