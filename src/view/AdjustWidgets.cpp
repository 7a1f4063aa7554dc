/*
 * Implements the two small adjust-page widgets. THeadingBand paints its caption over a gradient
 * from the page colour to white. TLinkLabel puts an icon label and a link-styled caption label in
 * a row, and emits LinkClick with its target on a left click released inside it, or on Return,
 * Enter or Space.
 */
#include "AdjustWidgets.h"

#include "AdjustIcons.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>

namespace {

// The band's fixed height; sizeHint reports it as well.
constexpr int BandHeight = 21;
// Gap before the caption. sizeHint counts it on both sides.
constexpr int BandTextIndent = 6;

} // namespace

THeadingBand::THeadingBand(const QString &caption, QWidget *parent)
    : QWidget(parent)
    , FCaption(caption)
{
    QFont bold = font();
    bold.setBold(true);
    setFont(bold);
    setFixedHeight(BandHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize THeadingBand::sizeHint() const
{
    // For example, a caption 100 pixels wide gives a hint of 112 x 21.
    return {fontMetrics().horizontalAdvance(FCaption) + 2 * BandTextIndent, BandHeight};
}

void THeadingBand::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The gradient runs along the top edge, so the shading goes from left to right across the
    // band.
    QLinearGradient band(rect().topLeft(), rect().topRight());
    band.setColorAt(0, AdjustPageColor);
    band.setColorAt(1, Qt::white);
    painter.fillRect(rect(), band);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(rect().adjusted(BandTextIndent, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, FCaption);
}

TLinkLabel::TLinkLabel(const QIcon &icon, const QString &text, const QString &target, QWidget *parent)
    : QWidget(parent)
    , FCaption(text)
    , FTarget(target)
{
    // The icon and caption are child labels. TLinkLabel itself handles input.
    auto *picture = new QLabel(this);
    auto *caption = new QLabel(this);
    picture->setPixmap(icon.pixmap(AdjustIconSize));
    picture->setFixedSize(AdjustIconSize);
    // A link without a target still shows as one.
    caption->setText(QStringLiteral("<a href=\"%1\">%2</a>")
                         .arg(target.isEmpty() ? QStringLiteral("#") : target.toHtmlEscaped(), text.toHtmlEscaped()));
    // With no text interaction, QLabel never follows the anchor itself; only Click emits the
    // target.
    caption->setTextInteractionFlags(Qt::NoTextInteraction);
    // The mouse passes through both child labels, so a click on the icon or the text reaches this
    // widget's own mouse handlers.
    caption->setAttribute(Qt::WA_TransparentForMouseEvents);
    picture->setAttribute(Qt::WA_TransparentForMouseEvents);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    row->addWidget(picture);
    row->addWidget(caption);
    row->addStretch(1);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
}

void TLinkLabel::Click()
{
    emit LinkClick(FTarget);
}

void TLinkLabel::mouseReleaseEvent(QMouseEvent *event)
{
    // The release must be inside the widget, so pressing and then dragging off before letting go
    // does not follow the link.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        return Click();
    QWidget::mouseReleaseEvent(event);
}

void TLinkLabel::keyPressEvent(QKeyEvent *event)
{
    // Return, Enter and Space follow the link only while it has focus, which StrongFocus allows by
    // Tab or by click.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space)
        return Click();
    QWidget::keyPressEvent(event);
}
