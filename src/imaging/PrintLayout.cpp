/*
 * Places and draws a picture on a printed page. PrintRect works in inches: it takes the page less
 * the margins, sizes the picture by the chosen mode and sets it within the free room by a 3-by-3
 * position. PrintPicture scales that rectangle to the printer's dots and draws a gamma-corrected
 * copy into it.
 */
#include "PrintLayout.h"

#include "PictureError.h"

#include <QPainter>
#include <QPrinter>

#include <array>
#include <cmath>

namespace {

constexpr double InchesPerMetre = 39.37007874015748;
constexpr double DefaultDpi = 96;

// How far along the free room the picture stands: 0 at the start, 1 at the end.
double Along(int step)
{
    // Step 0, 1 or 2 gives 0, 0.5 or 1.
    return step * 0.5;
}

QSizeF PrintedSize(const TPrintSettings &settings, QSizeF room, QSize pictureSize, QSizeF pictureDpi)
{
    switch (settings.Size) {
    case TPrintSize::Normal:
        // In Normal mode the size is pixels over dots per inch, so 600 pixels at 100 dpi print 6
        // inches wide.
        return {pictureSize.width() / pictureDpi.width(), pictureSize.height() / pictureDpi.height()};
    case TPrintSize::FitToPage:
        return QSizeF(pictureSize).scaled(room, Qt::KeepAspectRatio);
    case TPrintSize::StretchToPage:
        return room;
    case TPrintSize::Specified:
        return settings.SpecifiedSize;
    }
    // Reached only for a Size outside the enum.
    return room;
}

} // namespace

QRectF PrintRect(const TPrintSettings &settings, QSizeF pageSize, QSize pictureSize, QSizeF pictureDpi)
{
    const QRectF room = QRectF(QPointF(0, 0), pageSize).marginsRemoved(settings.Margins);
    const QSizeF size = PrintedSize(settings, room.size(), pictureSize, pictureDpi);
    const int position = int(settings.Position);
    // The column is position % 3 and the row is position / 3. On an 8.5 by 11 inch page with
    // 1-inch margins, a 6 by 3 inch picture at Center (4) lands at (1.25, 4). A picture larger
    // than the room gets a negative offset and spills past it.
    const QPointF topLeft(room.left() + (room.width() - size.width()) * Along(position % 3),
                          room.top() + (room.height() - size.height()) * Along(position / 3));
    return {topLeft, size};
}

QImage GammaCorrected(const QImage &picture, double gamma)
{
    if (gamma == 1 || gamma <= 0 || picture.isNull())
        return picture;
    std::array<uchar, 256> table;
    // Each value becomes 255 * (v/255)^(1/gamma); with gamma 2, 64 maps to 128.
    for (int value = 0; value < 256; ++value)
        table[value] = uchar(std::lround(255 * std::pow(value / 255.0, 1 / gamma)));
    QImage result = picture.convertToFormat(picture.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    for (int y = 0; y < result.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(result.scanLine(y));
        for (int x = 0; x < result.width(); ++x)
            line[x] = qRgba(table[qRed(line[x])], table[qGreen(line[x])], table[qBlue(line[x])], qAlpha(line[x]));
    }
    return result;
}

QSizeF PictureDpi(const QImage &picture)
{
    // A resolution of zero or less counts as 96 dpi; 3780 dots per metre gives about 96.
    const auto dpi = [](int dotsPerMetre) { return dotsPerMetre > 0 ? dotsPerMetre / InchesPerMetre : DefaultDpi; };
    return {dpi(picture.dotsPerMeterX()), dpi(picture.dotsPerMeterY())};
}

void PrintPicture(QPrinter &printer, const QImage &picture, const TPrintSettings &settings)
{
    // The margins are the settings' own: draw from the paper's corner.
    printer.setFullPage(true);
    QPainter painter;
    if (!painter.begin(&printer))
        throw EPictureError("Cannot print: the printer could not be started.");
    const QSizeF page = printer.pageLayout().fullRect(QPageLayout::Inch).size();
    const QRectF inches = PrintRect(settings, page, picture.size(), PictureDpi(picture));
    const double dpiX = printer.logicalDpiX();
    const double dpiY = printer.logicalDpiY();
    const QRectF target(inches.x() * dpiX, inches.y() * dpiY, inches.width() * dpiX, inches.height() * dpiY);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, GammaCorrected(picture, settings.Gamma));
}
