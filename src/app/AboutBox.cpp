/*
 * Builds the About dialog on a grid. The 64-pixel application icon spans the left column. The
 * product name, version, description, licence and home-page link are stacked on the right, and the
 * default OK button at the bottom right closes the dialog with mrOk.
 */
#include "AboutBox.h"

#include "GlimmoraConfig.h"
#include "ShellOpen.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace {

QLabel *Line(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    // Plain text keeps a product name or translated text from being taken as rich text.
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace

TAboutBox::TAboutBox(const QString &productName, QWidget *parent)
    : TCommonForm(parent)
{
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(tr("About %1").arg(productName));

    auto *icon = new QLabel(this);
    icon->setPixmap(QApplication::windowIcon().pixmap(64, 64));
    icon->setAlignment(Qt::AlignTop);

    QLabel *name = Line(productName, this);
    name->setObjectName(QStringLiteral("lbProduct"));
    QFont large = name->font();
    // Doubles the label's point size, so an 8-point font becomes 16.
    large.setPointSize(large.pointSize() * 2);
    large.setBold(true);
    name->setFont(large);
    QLabel *version = Line(tr("Version %1").arg(QLatin1String(GlimmoraVersion)), this);
    version->setObjectName(QStringLiteral("lbVersion"));
    QLabel *about = Line(tr("A photo browser: view, rate, adjust and show your pictures."), this);
    about->setWordWrap(true);
    QLabel *licence = Line(tr("Licence: %1").arg(QLatin1String(GlimmoraLicence)), this);
    licence->setObjectName(QStringLiteral("lbLicence"));

    const QString homePage = QLatin1String(HomePageAddress);
    // The address is HTML-escaped before it goes into the anchor, so it shows literally both as
    // the target and as the visible text.
    auto *link = new QLabel(QStringLiteral("<a href=\"%1\">%1</a>").arg(homePage.toHtmlEscaped()), this);
    link->setObjectName(QStringLiteral("lbHomePage"));
    // The link is handed to ShellOpen from here rather than opened by the label itself.
    connect(link, &QLabel::linkActivated, this, [](const QString &address) { ShellOpen(address); });

    auto *ok = new QPushButton(tr("&OK"), this);
    ok->setObjectName(QStringLiteral("bnOK"));
    ok->setDefault(true);
    ok->setFixedSize(75, 25);
    connect(ok, &QPushButton::clicked, this, [this] { done(mrOk); });

    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(16, 16, 16, 12);
    grid->setHorizontalSpacing(16);
    // The icon spans rows 0 to 4, the five text lines beside it.
    grid->addWidget(icon, 0, 0, 5, 1);
    grid->addWidget(name, 0, 1);
    grid->addWidget(version, 1, 1);
    grid->addWidget(about, 2, 1);
    grid->addWidget(licence, 3, 1);
    grid->addWidget(link, 4, 1);
    // Empty row 5 takes the spare height, keeping the text at the top and the OK button at the
    // bottom.
    grid->setRowStretch(5, 1);
    grid->addWidget(ok, 6, 0, 1, 2, Qt::AlignRight);
}
