#pragma once

// Small widgets of the adjust pages: the bold headings on their bands and the links.

#include <QColor>
#include <QIcon>
#include <QWidget>

class QLabel;

// The pages' own colour, and the band under a heading shading from it to white.
inline const QColor AdjustPageColor(255, 251, 240);

// A bold heading on a band 21 pixels high, shaded from the page colour to white.
class THeadingBand : public QWidget {
    Q_OBJECT
public:
    explicit THeadingBand(const QString &caption, QWidget *parent = nullptr);

    QString Caption() const { return FCaption; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString FCaption;
};

// An icon and an underlined text; a click on either, or Enter or Space while it has the focus,
// follows the link to its target.
class TLinkLabel : public QWidget {
    Q_OBJECT
public:
    TLinkLabel(const QIcon &icon, const QString &text, const QString &target, QWidget *parent = nullptr);

    QString Text() const { return FCaption; }
    QString Target() const { return FTarget; }
    // Follows the link, as a click does.
    void Click();

signals:
    void LinkClick(const QString &target);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QString FCaption;
    QString FTarget;
};
