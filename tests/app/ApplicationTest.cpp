/*
 * Tests under the program's own TApplication check its names and icon, and that an exception from
 * a guarded command or from an event handler comes up as an error dialog while the program goes
 * on. ExpectError arms the answer to the next modal dialog, so it must be called before the action
 * that fails. The answer records the dialog's title and the text of its "Message" label, then
 * clicks its "OK" button so the test can continue.
 */
#include "Application.h"

#include "ModalAnswer.h"
#include "TestApplication.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <stdexcept>

// These tests run under the program's own application object.
std::unique_ptr<QApplication> MakeTestApplication(int &argc, char **argv)
{
    return std::make_unique<TApplication>(argc, argv);
}

namespace {

// One error dialog as the test saw it: its window title and the text of its label named "Message".
struct TShownError {
    QString caption;
    QString message;
};

// Answers the next error message with OK and records what it said.
void ExpectError(QList<TShownError> &shown)
{
    // Called before the failing action, because the answer is armed for the next dialog that
    // opens, not one already shown.
    AnswerNextModal([&shown](QDialog &dialog) {
        shown.append({dialog.windowTitle(), dialog.findChild<QLabel *>(QStringLiteral("Message"))->text()});
        dialog.findChild<QPushButton *>(QStringLiteral("OK"))->click();
    });
}

// An object whose handler of one kind of event fails.
class TFailingReceiver : public QObject {
public:
    // QEvent::User is the first event type free for a program's own events; only this type throws,
    // and any other event counts in Handled.
    static constexpr QEvent::Type Failing = QEvent::User;
    int Handled = 0;

    bool event(QEvent *event) override
    {
        if (event->type() == Failing)
            throw std::runtime_error("The catalogue is locked");
        ++Handled;
        return true;
    }
};

} // namespace

TEST(ApplicationTest, NamesTheProgram)
{
    EXPECT_EQ(QApplication::applicationName(), QStringLiteral("Glimmora"));
    EXPECT_EQ(QApplication::applicationDisplayName(), QStringLiteral("Glimmora"));
    EXPECT_FALSE(QApplication::windowIcon().isNull());
}

TEST(ApplicationTest, AnExceptionFromACommandIsShownAndTheProgramGoesOn)
{
    QWidget window;
    auto *failing = new QPushButton(QStringLiteral("Fail"), &window);
    auto *working = new QPushButton(QStringLiteral("Work"), &window);
    // Moved down so the two buttons do not overlap and each click lands on the intended one.
    working->move(0, 40);
    QObject::connect(failing, &QPushButton::clicked, &window,
                     Guarded([] { throw std::runtime_error("The picture is damaged"); }));
    int worked = 0;
    QObject::connect(working, &QPushButton::clicked, &window, Guarded([&] { ++worked; }));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    QList<TShownError> shown;
    ExpectError(shown);
    QTest::mouseClick(failing, Qt::LeftButton);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].caption, QStringLiteral("Error"));
    EXPECT_EQ(shown[0].message, QStringLiteral("The picture is damaged"));

    // After the error the other command still runs, and the failing one fails again with a second
    // dialog, so one exception leaves the window usable.
    QTest::mouseClick(working, Qt::LeftButton);
    EXPECT_EQ(worked, 1);
    ExpectError(shown);
    QTest::mouseClick(failing, Qt::LeftButton);
    EXPECT_EQ(shown.size(), 2);
}

TEST(ApplicationTest, AnExceptionFromAnEventHandlerIsShownAndTheLoopGoesOn)
{
    TFailingReceiver receiver;
    QList<TShownError> shown;
    ExpectError(shown);
    QCoreApplication::postEvent(&receiver, new QEvent(TFailingReceiver::Failing));
    // Posted after the failing event; Handled of 1 shows the loop went on to deliver it after the
    // exception.
    QCoreApplication::postEvent(&receiver, new QEvent(QEvent::Type(QEvent::User + 1)));
    QCoreApplication::processEvents();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].message, QStringLiteral("The catalogue is locked"));
    EXPECT_EQ(receiver.Handled, 1);
}
