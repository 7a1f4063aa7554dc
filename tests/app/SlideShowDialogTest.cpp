/*
 * Tests the slide show options dialog and RunSlideShowDialog. The seconds spin box holds 1 to 100
 * and undoes keystrokes that would leave that range. RunSlideShowDialog shows the dialog over a
 * settings store, offers the stored SlideShow/TimeOut (10 when none), and writes the chosen value
 * only when the dialog is confirmed. A TModalScript answers the modal dialog in the settings
 * tests, and each run builds a new store from the file, as a restart of the program would.
 */
#include "SlideShowDialog.h"

#include "ModalScript.h"
#include "XmlIni.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

#include <ostream>

namespace {

// What a user types over the whole value, and the value the box then holds.
struct TTypingCase {
    const char *typed;
    int value;
};

// Lets gtest show each case by the text typed instead of raw struct bytes.
void PrintTo(const TTypingCase &c, std::ostream *out)
{
    *out << '"' << c.typed << '"';
}

class SlideShowDialogTypingTest : public testing::TestWithParam<TTypingCase> {};

// Cases traced: "250" keeps 25 because the last 0 would give 250; "1000" stops at 100; "-5" drops
// the minus and "7.5" drops the dot, giving 5 and 75.
TEST_P(SlideShowDialogTypingTest, KeystrokesThatLeaveOneToHundredAreUndone)
{
    TSlideShowDialog dialog;
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QSpinBox &seconds = *dialog.edSlideShow;
    seconds.setFocus();
    // Selecting all makes the keystrokes replace the default 10 instead of adding to it.
    seconds.selectAll();
    QTest::keyClicks(&seconds, QLatin1String(GetParam().typed));
    // Commits the typed text to the value before it is read.
    seconds.interpretText();
    EXPECT_EQ(seconds.value(), GetParam().value);
    EXPECT_GE(seconds.value(), 1);
    EXPECT_LE(seconds.value(), 100);
}

INSTANTIATE_TEST_SUITE_P(SlideShowDialog, SlideShowDialogTypingTest,
                         testing::Values(TTypingCase{"42", 42}, TTypingCase{"250", 25}, TTypingCase{"1000", 100},
                                         TTypingCase{"-5", 5}, TTypingCase{"7.5", 75}, TTypingCase{"100", 100}));

TEST(SlideShowDialogTest, ShowsItsCaptionLabelAndBounds)
{
    TSlideShowDialog dialog;
    EXPECT_EQ(dialog.windowTitle(), "Slide Show Options");
    EXPECT_EQ(dialog.size(), QSize(224, 84));
    ASSERT_NE(dialog.findChild<QLabel *>(), nullptr);
    EXPECT_EQ(dialog.findChild<QLabel *>()->text(), "Timeout (sec):");
    EXPECT_EQ(dialog.edSlideShow->value(), 10);
    // Values out of range set in code are clamped to the nearer bound, 0 to 1 and 101 to 100.
    dialog.edSlideShow->setValue(0);
    EXPECT_EQ(dialog.edSlideShow->value(), 1);
    dialog.edSlideShow->setValue(101);
    EXPECT_EQ(dialog.edSlideShow->value(), 100);
}

// Builds an answer for TModalScript: it reports the value the dialog offered through offered, sets
// the box to seconds unless seconds is 0, and clicks the button named by its object name.
TModalScript::TAnswer Choose(int seconds, const char *button, int *offered = nullptr)
{
    return [=](QDialog &dialog) {
        QSpinBox *box = dialog.findChild<QSpinBox *>(QStringLiteral("edSlideShow"));
        // An ASSERT inside the lambda only leaves the lambda, so the button is not clicked when
        // the box is missing.
        ASSERT_NE(box, nullptr);
        if (offered)
            *offered = box->value();
        if (seconds)
            box->setValue(seconds);
        dialog.findChild<QPushButton *>(QLatin1String(button))->click();
    };
}

class SlideShowSettingsTest : public testing::Test {
protected:
    QTemporaryDir Folder;
    // Each test gets its own temporary folder, so the file starts absent and nothing is stored.
    QString File = Folder.filePath("Desktop.XML");

    // A new TXMLIni each call reads the file afresh, so a value is seen only if an earlier run
    // wrote it out.
    TxInterfacePtr<IXMLIni> Store() const { return TxMake<TXMLIni>(File); }

    // Runs the dialog over a store of the file as a new start of the program would, answering it.
    bool Run(TModalScript::TAnswer answer)
    {
        // Exactly one dialog must be answered; UpdateFile then writes the store to the file so the
        // next Store sees the result.
        TxInterfacePtr<IXMLIni> settings = Store();
        TModalScript script({std::move(answer)});
        TSlideShowDialog dialog;
        const bool confirmed = RunSlideShowDialog(dialog, settings.Get());
        EXPECT_EQ(script.Answered(), 1);
        settings->UpdateFile();
        return confirmed;
    }

    // Cancels without changing the box, returning what the dialog offered at start.
    int Offered()
    {
        int offered = 0;
        Run(Choose(0, "bnCancel", &offered));
        return offered;
    }
};

TEST_F(SlideShowSettingsTest, AConfirmedTimeoutIsOfferedAfterARestart)
{
    EXPECT_EQ(Offered(), 10); // nothing stored yet
    EXPECT_TRUE(Run(Choose(37, "bnOK")));
    EXPECT_EQ(Offered(), 37);
    TxInterfacePtr<IXMLIni> settings = Store();
    ASSERT_TRUE(settings->OpenKey("SlideShow", false));
    EXPECT_EQ(settings->ReadInteger("TimeOut", 0), 37);
}

TEST_F(SlideShowSettingsTest, ACancelledDialogStoresNothing)
{
    EXPECT_FALSE(Run(Choose(55, "bnCancel")));
    // A cancelled first run does not even create the SlideShow key.
    EXPECT_FALSE(Store()->OpenKey("SlideShow", false));

    EXPECT_TRUE(Run(Choose(20, "bnOK")));
    EXPECT_FALSE(Run(Choose(80, "bnCancel")));
    // The cancelled 80 leaves the confirmed 20 in place.
    EXPECT_EQ(Offered(), 20);
}

TEST_F(SlideShowSettingsTest, AStoredTimeoutOutsideTheRangeIsBroughtToTheNearerBound)
{
    // Stored values outside 1 to 100 are offered clamped: 500 gives 100, and both -3 and 0 give 1.
    for (const auto &[stored, offered] : {std::pair{500, 100}, std::pair{-3, 1}, std::pair{0, 1}}) {
        TxInterfacePtr<IXMLIni> settings = Store();
        ASSERT_TRUE(settings->OpenKey("SlideShow", true));
        settings->WriteInteger("TimeOut", stored);
        ASSERT_TRUE(settings->UpdateFile());
        EXPECT_EQ(Offered(), offered) << stored;
    }
}

} // namespace
