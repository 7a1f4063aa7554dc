#pragma once

// Where a printed picture lands on the page, and printing it there.

#include <QImage>
#include <QMarginsF>
#include <QRectF>
#include <QSizeF>

class QPrinter;

// Where the picture stands inside the margins.
enum class TPrintPosition { TopLeft, Top, TopRight, Left, Centre, Right, BottomLeft, Bottom, BottomRight };

// How large the picture is printed.
enum class TPrintSize {
    Normal,        // at the picture's own resolution
    FitToPage,     // as large as the margins allow, aspect ratio kept
    StretchToPage, // filling the margins
    Specified,     // at SpecifiedSize
};

// Lengths in inches.
struct TPrintSettings {
    QMarginsF Margins{1, 1, 1, 1};
    TPrintPosition Position = TPrintPosition::Centre;
    TPrintSize Size = TPrintSize::FitToPage;
    QSizeF SpecifiedSize{6, 4};
    double Gamma = 1;

    friend bool operator==(const TPrintSettings &, const TPrintSettings &) = default;
};

// The picture's rectangle in inches on a page of pageSize inches (origin at the paper's top-left
// corner). pictureDpi is the picture's own resolution, used by TPrintSize::Normal.
QRectF PrintRect(const TPrintSettings &settings, QSizeF pageSize, QSize pictureSize, QSizeF pictureDpi);

// The picture with every channel raised to the power 1 / gamma (gamma 1 leaves it as it is).
QImage GammaCorrected(const QImage &picture, double gamma);

// The picture's resolution in dots per inch; 96 where the picture does not say.
QSizeF PictureDpi(const QImage &picture);

// Prints the picture on one page of the printer as the settings say. Throws EPictureError when
// the printer cannot be started.
void PrintPicture(QPrinter &printer, const QImage &picture, const TPrintSettings &settings);
