#pragma once

// Answers the modal dialogs a test step opens, one answer per dialog in the order they appear
// (a dialog opened from inside an answer is answered by the next one). A dialog beyond the
// script is closed with its cancel answer and counted as unexpected.

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <deque>
#include <functional>
#include <memory>

#include <gtest/gtest.h>

class TModalScript {
public:
    using TAnswer = std::function<void(QDialog &)>;

    explicit TModalScript(std::deque<TAnswer> answers = {})
        : Answers(std::move(answers))
    {
        ArmNext();
    }
    ~TModalScript() { Watch.reset(); }

    int Answered() const { return FAnswered; }
    int Unexpected() const { return FUnexpected; }

private:
    std::deque<TAnswer> Answers;
    // One timer per dialog: a timer does not fire again while its own handler runs, and an
    // answer may open the next dialog from inside its handler.
    std::unique_ptr<QTimer> Watch;
    int FAnswered = 0;
    int FUnexpected = 0;

    void ArmNext()
    {
        auto timer = std::make_unique<QTimer>();
        timer->setInterval(5);
        QTimer *raw = timer.get();
        QObject::connect(raw, &QTimer::timeout, [this, raw] { Found(raw); });
        raw->start();
        Retired.push_back(std::move(Watch));
        Watch = std::move(timer);
    }

    void Found(QTimer *timer)
    {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        if (Answers.empty()) {
            ++FUnexpected;
            dialog->reject();
            return;
        }
        timer->stop();
        TAnswer answer = std::move(Answers.front());
        Answers.pop_front();
        ++FAnswered;
        ArmNext();
        answer(*dialog);
    }

    std::vector<std::unique_ptr<QTimer>> Retired;
};

// The answer that clicks the dialog's button of that object name.
inline TModalScript::TAnswer PressButton(const char *button)
{
    return [button](QDialog &dialog) {
        auto *found = dialog.findChild<QPushButton *>(QLatin1String(button));
        ASSERT_NE(found, nullptr) << button;
        found->click();
    };
}
