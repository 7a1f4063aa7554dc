/*
 * Builds picture files byte by byte and generates reference pictures for the codec tests. TBytes
 * is a chainable appender: each method appends to its buffer and returns the object itself. That
 * lets PcxFile and the TTgaFile and TPsdFile conversions write every header field in file order as
 * one expression. The generators fill QImages from formulas or lists. SamePicture compares format,
 * size and pixels and names the first mismatch. RenderWithGhostscript runs the external gs program
 * on a temporary file to get a reference rendering.
 */
#include "CodecTestSupport.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>

TBytes &TBytes::U8(unsigned value)
{
    // Only the low 8 bits are kept, so U8(0x1234) appends 0x34.
    bytes_.append(char(value & 0xFF));
    return *this;
}

TBytes &TBytes::U16LE(unsigned value)
{
    // The low byte comes first: U16LE(0x1234) appends 0x34 then 0x12, and U8 drops any bits above
    // the second byte.
    return U8(value).U8(value >> 8);
}

TBytes &TBytes::U16BE(unsigned value)
{
    // The high byte comes first: U16BE(0x1234) appends 0x12 then 0x34.
    return U8(value >> 8).U8(value);
}

TBytes &TBytes::U32LE(quint32 value)
{
    // Two little-endian halves, low half first, so U32LE(0x11223344) appends 44 33 22 11.
    return U16LE(value & 0xFFFF).U16LE(value >> 16);
}

TBytes &TBytes::U32BE(quint32 value)
{
    return U16BE(value >> 16).U16BE(value & 0xFFFF);
}

TBytes &TBytes::Bytes(std::initializer_list<unsigned> values)
{
    for (const unsigned value : values)
        U8(value);
    return *this;
}

TBytes &TBytes::Append(const QByteArray &bytes)
{
    bytes_.append(bytes);
    return *this;
}

TBytes &TBytes::Repeat(qsizetype count, unsigned value)
{
    // Appends count copies of the low byte of value.
    bytes_.append(count, char(value & 0xFF));
    return *this;
}

QByteArray PcxFile(int bitsPerPlane, int planes, int width, int height, int bytesPerLine,
                   const QByteArray &codedPixels, const QByteArray &headerPalette)
{
    QByteArray palette = headerPalette;
    // The header palette field is 48 bytes, so shorter palettes are padded with zeros and longer
    // ones are cut.
    palette.resize(48, '\0');
    // Fields follow header order: the minimum corner is 0, 0 and the maxima are the size minus
    // one, so a 4x3 picture stores 3 and 2. Next come 72 twice, the palette, a zero byte, the
    // plane count, the bytes per line, 1, and 58 zero bytes, for a 128-byte header before the
    // pixels.
    return TBytes()
        .Bytes({0x0A, 5, 1, unsigned(bitsPerPlane)})
        .U16LE(0).U16LE(0).U16LE(unsigned(width - 1)).U16LE(unsigned(height - 1))
        .U16LE(72).U16LE(72)
        .Append(palette)
        .U8(0).U8(unsigned(planes)).U16LE(unsigned(bytesPerLine)).U16LE(1)
        .Repeat(58, 0)
        .Append(codedPixels);
}

TTgaFile::operator QByteArray() const
{
    // An 18-byte header in field order. The first byte is id's size, and both origin fields are
    // written as 0; the id, colour map and pixels follow as given.
    return TBytes()
        .U8(unsigned(id.size())).U8(unsigned(colourMapType)).U8(unsigned(imageType))
        .U16LE(unsigned(mapFirst)).U16LE(unsigned(mapLength)).U8(unsigned(mapEntryBits))
        .U16LE(0).U16LE(0).U16LE(unsigned(width)).U16LE(unsigned(height))
        .U8(unsigned(pixelBits)).U8(unsigned(descriptor))
        .Append(id).Append(colourMap).Append(pixels);
}

TPsdFile::operator QByteArray() const
{
    // Every field is big-endian. Height comes before width, and each section is preceded by its
    // 32-bit length, so an empty section writes a length of 0.
    return TBytes()
        .Append("8BPS").U16BE(1).Repeat(6, 0)
        .U16BE(unsigned(channels)).U32BE(height).U32BE(width).U16BE(unsigned(depth)).U16BE(unsigned(mode))
        .U32BE(quint32(colourModeData.size())).Append(colourModeData)
        .U32BE(quint32(resources.size())).Append(resources)
        .U32BE(quint32(layers.size())).Append(layers)
        .U16BE(unsigned(compression)).Append(pixels);
}

QImage GradientPicture(int width, int height, bool alpha)
{
    QImage picture(width, height, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.setPixel(x, y, qRgba((x * 7 + y) & 0xFF, (y * 11 + x * 3) & 0xFF,
                                         (x * y + 40) & 0xFF, alpha ? (x * 13 + y * 5) & 0xFF : 255));
    return picture;
}

QImage FewColourPicture(int width, int height)
{
    static const QRgb colours[] = {qRgb(255, 0, 0), qRgb(0, 128, 0), qRgb(250, 250, 210),
                                   qRgb(0xC5, 0xC5, 0xC5), qRgb(0, 0, 0)};
    QImage picture(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.setPixel(x, y, colours[(x / 3 + y) % 5]);
    return picture;
}

QImage PictureOf(int width, int height, const std::vector<QRgb> &pixels, bool alpha)
{
    QImage picture(width, height, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.setPixel(x, y, pixels.at(size_t(y) * width + x));
    return picture;
}

testing::AssertionResult SamePicture(const QImage &expected, const QImage &actual)
{
    // Format and size are checked first, so the pixel loop only ever runs over pictures of equal
    // size.
    if (expected.format() != actual.format())
        return testing::AssertionFailure() << "format " << actual.format() << ", expected " << expected.format();
    if (expected.size() != actual.size())
        return testing::AssertionFailure() << "size " << actual.width() << "x" << actual.height()
                                           << ", expected " << expected.width() << "x" << expected.height();
    for (int y = 0; y < expected.height(); ++y)
        for (int x = 0; x < expected.width(); ++x)
            if (expected.pixel(x, y) != actual.pixel(x, y))
                return testing::AssertionFailure()
                    << "pixel (" << x << ", " << y << ") is " << std::hex << actual.pixel(x, y)
                    << ", expected " << expected.pixel(x, y);
    return testing::AssertionSuccess();
}

QString Ghostscript()
{
    // findExecutable searches the PATH and returns an empty string when gs is not found.
    return QStandardPaths::findExecutable("gs");
}

QImage RenderWithGhostscript(const QByteArray &document, bool encapsulated, int dotsPerInch)
{
    // The temporary folder and the files in it are removed when folder goes out of scope, after
    // the picture has been loaded.
    QTemporaryDir folder;
    const QString input = folder.filePath("document");
    const QString output = folder.filePath("rendered.png");
    QFile file(input);
    // EXPECT records a failure and carries on, because ASSERT can only be used in functions that
    // return void.
    EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(document) == document.size());
    file.close();
    QStringList arguments = {"-q", "-dNOPAUSE", "-dBATCH", "-dSAFER", "-sDEVICE=png16m",
                             "-r" + QString::number(dotsPerInch), "-sOutputFile=" + output, input};
    if (encapsulated)
        arguments.prepend("-dEPSCrop");
    QProcess gs;
    gs.start(Ghostscript(), arguments);
    EXPECT_TRUE(gs.waitForFinished(60000));
    EXPECT_EQ(gs.exitCode(), 0) << gs.readAllStandardError().constData();
    // Under -q, gs should print nothing, so any output on standard output counts as a failure.
    EXPECT_EQ(gs.readAllStandardOutput(), QByteArray());
    // If gs wrote no file, QImage(output) is null and the conversion returns a null picture.
    return QImage(output).convertToFormat(QImage::Format_RGB32);
}
