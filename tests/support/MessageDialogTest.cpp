/*
 * Tests the message box. MessageMetrics derives margins and button sizes from the average
 * character size, and LayoutMessage places the icon, the text and a centred button row.
 * TMessageForm handles wrapping, captions, icons, button order, default and cancel buttons, and
 * results. MessageOf finds the text label by its object name, and ButtonsOf returns the buttons in
 * the order they stand. ShowMessageDialog is driven through AnswerNextModal, whose callback clicks
 * the modal dialog's buttons.
 */
#include "MessageDialog.h"

#include "ModalAnswer.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>

namespace {

QLabel *MessageOf(const TMessageForm &form)
{
    return form.findChild<QLabel *>(QStringLiteral("Message"));
}

QList<QPushButton *> ButtonsOf(const TMessageForm &form)
{
    QList<QPushButton *> buttons = form.findChildren<QPushButton *>();
    // findChildren gives no left-to-right order, so sorting by x yields the order a user sees.
    std::sort(buttons.begin(), buttons.end(), [](auto *a, auto *b) { return a->x() < b->x(); });
    return buttons;
}

QString LongText()
{
    QString text;
    // This builds 120 copies of a 54-character sentence, enough to wrap over many lines at half a
    // screen's width.
    for (int i = 0; i < 120; ++i)
        text += QStringLiteral("The picture could not be copied to the chosen folder. ");
    return text;
}

} // namespace

TEST(MessageMetricsTest, SpacingFollowsTheAverageCharacterRoundedToWholePixels)
{
    struct Case {
        QSize averageChar;
        TMessageMetrics expected;
    };
    // In both rows, HorzMargin is two average widths, VertMargin is one height, HorzSpacing is six
    // widths and ButtonSpacing is three widths.
    const Case cases[] = {
        // 50·6/4 = 75; 10·13/8 = 16.25 → 16; 14·13/8 = 22.75 → 23
        {{6, 13}, {12, 13, 36, 16, 75, 23, 18}},
        // 50·7/4 = 87.5 → 88 (halves away from zero); 10·12/8 = 15; 14·12/8 = 21
        {{7, 12}, {14, 12, 42, 15, 88, 21, 21}},
    };
    for (const Case &c : cases) {
        const TMessageMetrics m = MessageMetrics(c.averageChar);
        EXPECT_EQ(m.HorzMargin, c.expected.HorzMargin);
        EXPECT_EQ(m.VertMargin, c.expected.VertMargin);
        EXPECT_EQ(m.HorzSpacing, c.expected.HorzSpacing);
        EXPECT_EQ(m.VertSpacing, c.expected.VertSpacing);
        EXPECT_EQ(m.ButtonWidth, c.expected.ButtonWidth);
        EXPECT_EQ(m.ButtonHeight, c.expected.ButtonHeight);
        EXPECT_EQ(m.ButtonSpacing, c.expected.ButtonSpacing);
    }
}

TEST(MessageLayoutTest, ButtonsWiderThanTheTextSetTheWidthAndStandCentred)
{
    const TMessageMetrics m = MessageMetrics({6, 13});
    // The text is 40 by 13, with 3 buttons. The expectations place a 32-pixel icon, taller than
    // the text. Here the group is 3·75 + 2·18 = 261, the client width is 285, the height is 32 +
    // 23 + 16 + 26 = 97, and the buttons start at y 61.
    const TMessageLayout layout = LayoutMessage(m, {40, 13}, true, 3);
    const int group = 3 * m.ButtonWidth + 2 * m.ButtonSpacing;
    EXPECT_EQ(layout.Client.width(), group + 2 * m.HorzMargin);
    EXPECT_EQ(layout.FirstButton.left(), m.HorzMargin);
    EXPECT_EQ(layout.Client.height(), 32 + m.ButtonHeight + m.VertSpacing + 2 * m.VertMargin);
    EXPECT_EQ(layout.FirstButton.top(), 32 + m.VertMargin + m.VertSpacing);
    // The text stands right of the icon, past the horizontal spacing.
    EXPECT_EQ(layout.Message.left(), 32 + m.HorzSpacing + m.HorzMargin);
}

TEST(MessageFormTest, ALongTextWrapsAtHalfTheScreenAndTheDialogGrowsInHeight)
{
    TMessageForm form(LongText(), TMessageKind::Error, mbOK, nullptr);
    // The expected wrap limit is half the primary screen's width.
    const int halfScreen = QGuiApplication::primaryScreen()->size().width() / 2;
    const QLabel *message = MessageOf(form);
    ASSERT_NE(message, nullptr);
    EXPECT_LE(message->width(), halfScreen);
    // The text must reach more than three quarters of that limit, so it fills the width rather
    // than wrapping early.
    EXPECT_GT(message->width(), halfScreen * 3 / 4);
    EXPECT_GT(message->height(), 5 * message->fontMetrics().height());

    const QRect image = form.findChild<QLabel *>(QStringLiteral("Image"))->geometry();
    // The icon's left edge gives the horizontal margin the form uses.
    const int horzMargin = image.left();
    // Never wider than half the screen plus icon, spacing and margins.
    EXPECT_EQ(form.width(), message->geometry().right() + 1 + horzMargin);
    EXPECT_LE(form.width(), halfScreen + message->x() + horzMargin);
    EXPECT_GT(form.height(), message->geometry().bottom());
    const QList<QPushButton *> buttons = ButtonsOf(form);
    ASSERT_EQ(buttons.size(), 1);
    EXPECT_GT(buttons[0]->y(), message->geometry().bottom());
    // The single button stands centred, with integer division rounding its x down.
    EXPECT_EQ(buttons[0]->x(), (form.width() - buttons[0]->width()) / 2);
}

TEST(MessageFormTest, EachKindHasItsCaptionAndIcon)
{
    struct Case {
        TMessageKind kind;
        const char *caption;
        bool icon;
    };
    const Case cases[] = {
        {TMessageKind::Attention, "Attention", true}, {TMessageKind::Error, "Error", true},
        {TMessageKind::Information, "Information", true}, {TMessageKind::Warning, "Warning", true},
        {TMessageKind::Custom, "", false},
    };
    for (const Case &c : cases) {
        TMessageForm form(QStringLiteral("Text"), c.kind, mbOK, nullptr);
        EXPECT_EQ(form.windowTitle(), QLatin1String(c.caption));
        EXPECT_EQ(form.findChild<QLabel *>(QStringLiteral("Image")) != nullptr, c.icon) << c.caption;
    }
}

TEST(MessageFormTest, ButtonsStandInTheirOrderWithTheirCaptions)
{
    // Whatever order the flags are given in, the buttons stand in a fixed order. mbIgnore is
    // captioned C&ontinue.
    TMessageForm form(QStringLiteral("Text"), TMessageKind::Warning, mbHelp | mbYesToAll | mbIgnore | mbNo | mbYes,
                      nullptr);
    QStringList captions;
    for (const QPushButton *button : ButtonsOf(form))
        captions << button->text();
    EXPECT_EQ(captions, (QStringList{"&Yes", "&No", "C&ontinue", "Yes for &all", "&Help"}));
}

TEST(MessageFormTest, DefaultAndCancelButtonsFollowTheirPreferences)
{
    struct Case {
        TMessageButtons buttons;
        const char *defaultButton; // "" for none
        const char *cancelButton;
    };
    // A lone OK is both default and cancel. Abort, Retry and Ignore have no cancel button, and
    // mbAll has neither a default nor a cancel button.
    const Case cases[] = {
        {mbOK, "OK", "OK"},
        {mbYes | mbNo, "Yes", "No"},
        {mbYes | mbNo | mbCancel, "Yes", "Cancel"},
        {mbOK | mbCancel, "OK", "Cancel"},
        {mbAbort | mbRetry | mbIgnore, "Retry", ""},
        {mbAll, "", ""},
    };
    for (const Case &c : cases) {
        TMessageForm form(QStringLiteral("Text"), TMessageKind::Information, c.buttons, nullptr);
        // A null button compares as an empty name, matching the "" rows.
        const auto nameOf = [](QPushButton *button) { return button ? button->objectName() : QString(); };
        EXPECT_EQ(nameOf(form.DefaultButton()), QLatin1String(c.defaultButton));
        EXPECT_EQ(nameOf(form.CancelButton()), QLatin1String(c.cancelButton));
    }
}

TEST(MessageFormTest, KeysAndTheCloseBoxGiveTheirResults)
{
    struct Case {
        TMessageButtons buttons;
        int key; // 0: the close box
        int result;
    };
    // Return triggers the default button and Escape the cancel button. The close box gives
    // mrCancel, and so does Escape when there is no cancel button.
    const Case cases[] = {
        {mbOK, Qt::Key_Return, mrOk},
        {mbOK, Qt::Key_Escape, mrOk}, // OK is the cancel button too
        {mbYes | mbNo, Qt::Key_Return, mrYes},
        {mbYes | mbNo, Qt::Key_Escape, mrNo},
        {mbYes | mbNo, 0, mrCancel},
        {mbAbort | mbRetry, Qt::Key_Escape, mrCancel}, // no cancel button: Esc is the close box
    };
    for (const Case &c : cases) {
        TMessageForm form(QStringLiteral("Text"), TMessageKind::Warning, c.buttons, nullptr);
        form.show();
        // The test waits until the window is exposed, so the key events reach a form that is
        // shown.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        if (c.key)
            QTest::keyClick(&form, static_cast<Qt::Key>(c.key));
        else
            form.close();
        EXPECT_EQ(form.result(), c.result) << c.key;
        EXPECT_FALSE(form.isVisible());
    }
}

TEST(ShowMessageDialogTest, AnswersTheButtonClickedAndHelpDoesNotClose)
{
    bool helpLeftItOpen = false;
    AnswerNextModal([&](QDialog &dialog) {
        // Help is clicked first and must leave the dialog visible. Only the Retry click then
        // closes it with mrRetry.
        dialog.findChild<QPushButton *>(QStringLiteral("Help"))->click();
        helpLeftItOpen = dialog.isVisible();
        dialog.findChild<QPushButton *>(QStringLiteral("Retry"))->click();
    });
    EXPECT_EQ(ShowMessageDialog(QStringLiteral("Try again?"), TMessageKind::Warning, mbRetry | mbAbort | mbHelp),
              mrRetry);
    EXPECT_TRUE(helpLeftItOpen);
}
