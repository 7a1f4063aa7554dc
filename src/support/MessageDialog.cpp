/*
 * Builds the message dialog. The text is measured in the dialog's font, wrapping at half the
 * screen width, and the spacing is scaled from the font's average character. LayoutMessage then
 * places the icon, the text and a centred row of buttons, and the constructor creates the labels
 * and buttons in ButtonKinds order. The default and cancel buttons are picked by object name.
 * keyPressEvent routes Esc to the cancel button, and ShowMessageDialog runs the form modally and
 * answers the closing button's result.
 */
#include "MessageDialog.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

#include <algorithm>
#include <bit>
#include <cmath>

namespace {

struct TButtonKind {
    TMessageButton Button;
    const char *Name;
    const char *Caption;
    int Result; // mrNone: the button does not close the dialog
};

// The row order is the placement order from left to right. Name becomes the button's object name,
// which ChooseButton matches.
constexpr TButtonKind ButtonKinds[] = {
    {mbYes, "Yes", "&Yes", mrYes},
    {mbNo, "No", "&No", mrNo},
    {mbOK, "OK", "&OK", mrOk},
    {mbCancel, "Cancel", "&Cancel", mrCancel},
    {mbAbort, "Abort", "&Abort", mrAbort},
    {mbRetry, "Retry", "&Retry", mrRetry},
    {mbIgnore, "Ignore", "C&ontinue", mrIgnore},
    {mbAll, "All", "&All", mrAll},
    {mbNoToAll, "NoToAll", "Not for all", mrNoToAll},
    {mbYesToAll, "YesToAll", "Yes for &all", mrYesToAll},
    {mbHelp, "Help", "&Help", mrNone},
};

struct TKindLook {
    const char *Caption; // nullptr: no caption
    QStyle::StandardPixmap Icon;
    bool HasIcon;
};

TKindLook LookOf(TMessageKind kind)
{
    switch (kind) {
    case TMessageKind::Attention: return {"Attention", QStyle::SP_MessageBoxWarning, true};
    case TMessageKind::Error: return {"Error", QStyle::SP_MessageBoxCritical, true};
    case TMessageKind::Information: return {"Information", QStyle::SP_MessageBoxInformation, true};
    case TMessageKind::Warning: return {"Warning", QStyle::SP_MessageBoxQuestion, true};
    case TMessageKind::Custom: break;
    }
    // Custom, and any value outside the enumeration, gets no caption and no icon.
    return {nullptr, QStyle::SP_CustomBase, false};
}

// a·b/c rounded to the nearest whole number, halves away from zero.
int MulDiv(int a, int b, int c)
{
    // For example, MulDiv(10, 13, 8) is 16.25, which gives 16.
    return static_cast<int>(std::lround(static_cast<double>(a) * b / c));
}

// The average size of a character: the 52 letters drawn together, divided by 52.
QSize AverageCharSize(const QFontMetrics &metrics)
{
    const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    // The width is the advance of all 52 letters divided by 52 and rounded. The height is the
    // bounding height of the whole string.
    return {static_cast<int>(std::lround(metrics.horizontalAdvance(letters) / 52.0)),
            metrics.boundingRect(letters).height()};
}

QPushButton *ChooseButton(const QList<QPushButton *> &buttons, std::initializer_list<const char *> preference)
{
    // The outer loop runs over the preference list, so the earliest name present wins whatever the
    // button order. The result is nullptr when no name matches.
    for (const char *name : preference)
        for (QPushButton *button : buttons)
            if (button->objectName() == QLatin1String(name))
                return button;
    return nullptr;
}

} // namespace

TMessageMetrics MessageMetrics(QSize averageChar)
{
    const int w = averageChar.width();
    const int h = averageChar.height();
    // Horizontal values are quarters of the average character width and vertical values are
    // eighths of its height. For example, a 7 × 13 character gives margins of 14 and 13, spacings
    // of 42 and 16, a button of 88 × 23 and a button spacing of 21.
    return {MulDiv(8, w, 4), MulDiv(8, h, 8), MulDiv(24, w, 4), MulDiv(10, h, 8),
            MulDiv(50, w, 4), MulDiv(14, h, 8), MulDiv(12, w, 4)};
}

TMessageLayout LayoutMessage(const TMessageMetrics &m, QSize textSize, bool hasIcon, int buttonCount)
{
    constexpr int IconSize = 32;
    QSize iconText = textSize;
    // With an icon, the icon stands left of the text, and the block is at least the icon's 32
    // pixels high.
    if (hasIcon)
        iconText = {textSize.width() + IconSize + m.HorzSpacing, std::max(textSize.height(), IconSize)};
    // With no buttons the group width is 0. For example, two buttons of 88 with spacing 21 give
    // 197.
    const int groupWidth = buttonCount > 0 ? buttonCount * m.ButtonWidth + (buttonCount - 1) * m.ButtonSpacing : 0;

    TMessageLayout layout;
    // The width is the wider of the icon-and-text block and the button group, plus both margins.
    layout.Client = {std::max(iconText.width(), groupWidth) + 2 * m.HorzMargin,
                     iconText.height() + m.ButtonHeight + m.VertSpacing + 2 * m.VertMargin};
    if (hasIcon)
        layout.Icon = {m.HorzMargin, m.VertMargin, IconSize, IconSize};
    // The difference iconText.width() − textSize.width() is 32 + HorzSpacing with an icon and 0
    // without, so the text starts after the icon or at the left margin.
    layout.Message = {iconText.width() - textSize.width() + m.HorzMargin, m.VertMargin, textSize.width(),
                      textSize.height()};
    // Integer division leaves any odd pixel of the centring on the right.
    layout.FirstButton = {(layout.Client.width() - groupWidth) / 2, iconText.height() + m.VertMargin + m.VertSpacing,
                          m.ButtonWidth, m.ButtonHeight};
    layout.ButtonStep = m.ButtonWidth + m.ButtonSpacing;
    return layout;
}

TMessageForm::TMessageForm(const QString &text, TMessageKind kind, TMessageButtons buttons, QWidget *owner)
    : TCommonForm(owner)
{
    // The QMessageBox font supplies the size and style; only the family is replaced.
    QFont messageFont = QApplication::font("QMessageBox");
    messageFont.setFamily(QStringLiteral("Arial Cyr"));
    setFont(messageFont);

    const QFontMetrics metrics(font());
    const TMessageMetrics spacing = MessageMetrics(AverageCharSize(metrics));
    // Without an owner the primary screen is used, and both the wrap width and the centring come
    // from it.
    const QScreen *screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
    const int screenWidth = screen->size().width();
    constexpr int TextFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap | Qt::TextExpandTabs;
    // The rectangle's height of 0 lets the height follow the wrapped lines, while the width is
    // capped at half the screen.
    const QSize textSize = metrics.boundingRect(QRect(0, 0, screenWidth / 2, 0), TextFlags, text).size();

    const TKindLook look = LookOf(kind);
    // Each set flag counts as one button slot in the layout.
    const int buttonCount = std::popcount(static_cast<unsigned>(buttons.toInt()));
    const TMessageLayout layout = LayoutMessage(spacing, textSize, look.HasIcon, buttonCount);

    setFixedSize(layout.Client);
    // The dialog is centred on the screen size, whatever the owner's position.
    move(screenWidth / 2 - layout.Client.width() / 2, screen->size().height() / 2 - layout.Client.height() / 2);
    if (look.Caption)
        setWindowTitle(tr(look.Caption));

    if (look.HasIcon) {
        auto *image = new QLabel(this);
        image->setObjectName(QStringLiteral("Image"));
        image->setPixmap(style()->standardIcon(look.Icon, nullptr, this).pixmap(layout.Icon.size()));
        image->setGeometry(layout.Icon);
    }

    auto *message = new QLabel(this);
    message->setObjectName(QStringLiteral("Message"));
    // Plain text format shows any markup in the message exactly as typed.
    message->setTextFormat(Qt::PlainText);
    message->setWordWrap(true);
    message->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    message->setText(text);
    message->setGeometry(layout.Message);

    QList<QPushButton *> created;
    QRect place = layout.FirstButton;
    for (const TButtonKind &kindOfButton : ButtonKinds) {
        if (!buttons.testFlag(kindOfButton.Button))
            continue;
        auto *button = new QPushButton(tr(kindOfButton.Caption), this);
        button->setObjectName(QLatin1String(kindOfButton.Name));
        button->setGeometry(place);
        // A kind with mrNone, such as Help, still gets a button, but clicking it does not close
        // the dialog.
        if (kindOfButton.Result != mrNone)
            connect(button, &QPushButton::clicked, this, [this, result = kindOfButton.Result] { done(result); });
        created.append(button);
        // Only created buttons advance the position, so kinds that are not asked for leave no gap.
        place.translate(layout.ButtonStep, 0);
    }

    // With only Yes and No, for example, Yes is the default and No the cancel button; with OK
    // alone, OK is both.
    Default = ChooseButton(created, {"OK", "Yes", "Retry"});
    Cancel = ChooseButton(created, {"Cancel", "No", "OK"});
    if (Default) {
        Default->setDefault(true);
        Default->setFocus();
    }
}

void TMessageForm::keyPressEvent(QKeyEvent *event)
{
    // Only Esc without modifiers is taken, and only when a cancel button exists. The click then
    // ends the dialog with that button's result, so No gives mrNo; any other key goes to the base
    // class.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && Cancel) {
        Cancel->click();
        return;
    }
    TCommonForm::keyPressEvent(event);
}

int ShowMessageDialog(const QString &text, TMessageKind kind, TMessageButtons buttons)
{
    // The form lives on the stack, so it is destroyed when exec returns. The owner may be null
    // when no window is active.
    TMessageForm form(text, kind, buttons, QApplication::activeWindow());
    return form.exec();
}
