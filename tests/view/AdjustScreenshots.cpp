// glimmora-adjust-screenshots FOLDER: shows the adjust frame beside an image view, as the main
// window arranges them, on each of its six pages with a few values set, and writes one picture
// of the window per page into FOLDER (adjust-index.png ... adjust-resize.png). Run it under a
// display (scripts/screenshot-adjust runs it under Xvfb).
#include "AdjustImageFrame.h"
#include "AdjustWidgets.h"
#include "ImageView.h"

#include <QApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

#include <cstdio>
#include <functional>

namespace {

// A small landscape: sky, sun, hills and a lake.
QImage Landscape(int width, int height)
{
    // RGB32 has no alpha, and the sky fill covers the whole picture, so every pixel is opaque.
    QImage picture(width, height, QImage::Format_RGB32);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    // The sky gradient runs over the top 60% of the height; below that the gradient keeps its last
    // colour.
    QLinearGradient sky(0, 0, 0, height * 0.6);
    sky.setColorAt(0, QColor(70, 120, 200));
    sky.setColorAt(1, QColor(250, 210, 160));
    painter.fillRect(picture.rect(), sky);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 230, 120));
    // The sun sits at 70% of the width and 30% of the height, with a radius of 9% of the height.
    painter.drawEllipse(QPointF(width * 0.7, height * 0.3), height * 0.09, height * 0.09);
    // Each hill is a path from the bottom left along a sine wave around the given fraction of the
    // height, with an amplitude of 5% of the height, closed at the bottom right. For a width of
    // 1200 it has 151 points, one every 8 pixels.
    const auto hill = [&](double top, QColor colour, double phase) {
        QPainterPath path(QPointF(0, height));
        for (int x = 0; x <= width; x += 8)
            path.lineTo(x, height * top + std::sin(x * 0.01 + phase) * height * 0.05);
        path.lineTo(width, height);
        painter.setBrush(colour);
        painter.drawPath(path);
    };
    hill(0.55, QColor(90, 130, 90), 0.0);
    // The nearer, darker hill is drawn second and lower, so it covers the foot of the farther one.
    hill(0.68, QColor(60, 110, 60), 2.0);
    QLinearGradient lake(0, height * 0.8, 0, height);
    lake.setColorAt(0, QColor(80, 140, 190));
    lake.setColorAt(1, QColor(40, 80, 130));
    painter.setBrush(lake);
    // The lake starts at 80% of the height and is 30% tall, so its lower part reaches past the
    // bottom edge and is cut off there.
    painter.drawEllipse(QRectF(width * 0.15, height * 0.8, width * 0.5, height * 0.3));
    return picture;
}

void SetBox(TAdjustImageFrame &frame, const char *name, int value)
{
    // The name must match a spin box in the frame; setValue then acts as if the user had typed the
    // value.
    frame.findChild<QSpinBox *>(QLatin1String(name))->setValue(value);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    // argc is checked only after QApplication has been built, because it removes the options it
    // understands from the arguments.
    if (argc != 2) {
        std::fprintf(stderr, "usage: glimmora-adjust-screenshots FOLDER\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    // mkpath creates the folder and its parents; a failure shows up later as a picture that cannot
    // be written.
    QDir().mkpath(folder.path());

    QWidget window;
    window.setWindowTitle(QStringLiteral("Glimmora"));
    QFont tahoma(QStringLiteral("Tahoma")); // the main window's font
    tahoma.setPointSize(8);
    window.setFont(tahoma);
    auto *view = new TImageView(&window);
    auto *frame = new TAdjustImageFrame(&window);
    frame->setFixedWidth(248);
    frame->SetTabsVisible(false);
    auto *row = new QHBoxLayout(&window);
    row->setContentsMargins(2, 2, 2, 2);
    // The view takes stretch 1, so it gets all the width the fixed-width frame leaves.
    row->addWidget(view, 1);
    row->addWidget(frame);
    window.resize(900, 560);
    window.show();
    // Grabbing before the window is exposed would capture nothing useful, so the program stops
    // with an error instead.
    if (!QTest::qWaitForWindowExposed(&window)) {
        std::fprintf(stderr, "the window did not show\n");
        return 1;
    }

    frame->BindView(view);
    frame->SetFitMode(true);
    const QImage landscape = Landscape(1200, 800);

    // The order of the pages must match the frame's page numbers, since each entry is reached by
    // its index in this list.
    const struct {
        const char *name;
        std::function<void()> set;
    } pages[] = {
        {"index", [] {}},
        {"brightness", [&] { SetBox(*frame, "edBrightness", 40); SetBox(*frame, "edContrast", 15); }},
        {"color", [&] { SetBox(*frame, "edHue", -20); SetBox(*frame, "edSaturation", 30); }},
        {"crop", [&] { view->SetSelection(QRect(200, 150, 700, 500)); emit view->SelectionChanged(view->Selection()); }},
        {"rotate", [&] { SetBox(*frame, "edRotateDegree", 10); }},
        {"resize", [&] { frame->findChild<QRadioButton *>(QStringLiteral("rbResizePredefined"))->click(); }},
    };
    int page = 0;
    for (const auto &shot : pages) {
        // Every shot starts from the same picture and fresh parameters, so values set for one page
        // do not carry over to the next.
        view->SetPicture(landscape);
        frame->NewPicture(TPictureParams{});
        frame->lbNavigateLinkClick(QString::number(page++));
        shot.set();
        // A preview waiting for its timer is run at once, so the grab shows the adjusted picture.
        if (frame->PreviewScheduled())
            frame->TimerTimer();
        // The short wait lets the window repaint before it is grabbed.
        QTest::qWait(100);
        const QString file = folder.filePath(QStringLiteral("adjust-%1.png").arg(QLatin1String(shot.name)));
        // The first picture that cannot be written ends the run with 1; pictures written before it
        // stay.
        if (!window.grab().save(file)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
            return 1;
        }
        // Each written path is printed, one per line.
        std::printf("%s\n", qPrintable(file));
    }
    return 0;
}
