/*
 * Decodes and encodes pictures through Qt's image plugins over data held in memory. Each read
 * builds a TQtReader, which wraps the bytes in a read-only buffer without copying them, sets the
 * plugin allocation limit once per process, and rejects the data when its size cannot be read or
 * fails CheckPictureSize, all before any pixels are decoded. The header reader and the decoder
 * then query or read through that reader, while encoding writes straight to the caller's device.
 */
#include "QtCodec.h"

#include "PictureError.h"
#include "PictureLimits.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>

namespace {

void SetAllocationLimit()
{
    // The static's initialiser runs once, even with concurrent callers; the limit is taken in
    // megabytes, so the byte limit is divided down, truncating.
    static const bool limited = [] {
        QImageReader::setAllocationLimit(static_cast<int>(maxPictureBytes / (1024 * 1024)));
        return true;
    }();
    (void)limited;
}

// A reader over data that stays alive for the reader's lifetime.
class TQtReader {
public:
    TQtReader(QByteArrayView data, const char *format)
        : bytes_(QByteArray::fromRawData(data.data(), data.size())), buffer_(&bytes_)
    {
        SetAllocationLimit();
        buffer_.open(QIODevice::ReadOnly);
        reader_.setDevice(&buffer_);
        reader_.setFormat(format);
        reader_.setAutoTransform(false);
        // size() reads only the header: an invalid size with canRead() false means the data is not
        // this format, otherwise its header cannot be read.
        const QSize size = reader_.size();
        if (!size.isValid()) {
            if (!reader_.canRead())
                throw EPictureError("the file is not a " + QByteArray(format).toUpper().toStdString() +
                                    " file, or it is corrupt");
            throw EPictureError("the picture's size cannot be read");
        }
        CheckPictureSize(size.width(), size.height());
    }

    QImageReader &Reader() { return reader_; }

private:
    // Members are built in declaration order, so bytes_ exists before buffer_, which points at it,
    // and buffer_ before reader_.
    QByteArray bytes_;
    QBuffer buffer_;
    QImageReader reader_;
};

} // namespace

int BitCountOf(QImage::Format format)
{
    switch (format) {
    case QImage::Format_Mono:
    case QImage::Format_MonoLSB: return 1;
    case QImage::Format_Indexed8:
    case QImage::Format_Grayscale8:
    case QImage::Format_Alpha8: return 8;
    case QImage::Format_Grayscale16: return 16;
    case QImage::Format_RGB16:
    case QImage::Format_RGB555: return 16;
    case QImage::Format_RGB32:
    case QImage::Format_RGB888:
    case QImage::Format_BGR888:
    case QImage::Format_RGBX8888: return 24;
    case QImage::Format_RGBX64: return 48;
    case QImage::Format_RGBA64:
    case QImage::Format_RGBA64_Premultiplied: return 64;
    default: return 32;
    }
}

TPictureHeader ReadQtPictureHeader(QByteArrayView data, const char *format)
{
    TQtReader reader(data, format);
    const QSize size = reader.Reader().size();
    return {size.width(), size.height(), BitCountOf(reader.Reader().imageFormat())};
}

QImage DecodeWithQt(QByteArrayView data, const char *format, QSize minimumSize)
{
    TQtReader reader(data, format);
    QImageReader &qtReader = reader.Reader();
    if (minimumSize.isValid() && qtReader.supportsOption(QImageIOHandler::ScaledSize)) {
        const QSize size = qtReader.size();
        // Decoding smaller happens only when both sides exceed the minimum: a 4000 by 3000 picture
        // with minimumSize 800 by 800 decodes 800 high and about 1066 wide.
        if (size.width() > minimumSize.width() && size.height() > minimumSize.height())
            qtReader.setScaledSize(size.scaled(minimumSize, Qt::KeepAspectRatioByExpanding));
    }
    QImage picture;
    if (!qtReader.read(&picture))
        throw EPictureError("the picture data is corrupt or truncated (" + qtReader.errorString().toStdString() + ")");
    return picture;
}

void EncodeWithQt(const QImage &picture, const char *format, QIODevice &out, int quality, int compression)
{
    QImageWriter writer(&out, format);
    writer.setQuality(quality);
    if (compression >= 0)
        writer.setCompression(compression);
    if (!writer.write(picture))
        throw EPictureError("the " + QByteArray(format).toUpper().toStdString() + " encoder failed (" +
                            writer.errorString().toStdString() + ")");
}
