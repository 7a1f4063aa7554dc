/*
 * Renders a picture as a single PDF page in memory, with the page sized in points from the
 * picture's resolution and no margins.
 */
#include "PdfWriter.h"

#include "PictureError.h"

#include <QBuffer>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <cmath>

namespace {

int DotsPerInch(const QImage &picture)
{
    // Dots per metre times 0.0254 gives dots per inch: 3780 gives 96.
    const int dpi = static_cast<int>(std::lround(picture.dotsPerMeterX() * 0.0254));
    // Anything under 10 dpi counts as no resolution.
    return dpi >= 10 ? dpi : 96;
}

} // namespace

QByteArray EncodePdf(const QImage &picture)
{
    QByteArray encoded;
    QBuffer buffer(&encoded);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        const int dpi = DotsPerInch(picture);
        writer.setResolution(dpi);
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        // At 72 points per inch, 960 pixels at 96 dpi give a page 720 points wide.
        writer.setPageSize(QPageSize(QSizeF(picture.width() * 72.0 / dpi, picture.height() * 72.0 / dpi),
                                     QPageSize::Point, QString(), QPageSize::ExactMatch));
        QPainter painter;
        if (!painter.begin(&writer))
            throw EPictureError("the PDF writer could not start");
        // The page is a whole number of points; the picture fills it.
        painter.drawImage(QRect(0, 0, writer.width(), writer.height()), picture);
        if (!painter.end())
            throw EPictureError("the PDF writer failed");
    }
    return encoded;
}
