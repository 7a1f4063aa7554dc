// PostScript level 2 and encapsulated PostScript: the picture as one image operator over
// run-length coded, ASCII85-armoured RGB samples.

#include "codecs/CodecSupport.h"
#include "codecs/Codecs.h"
#include "codecs/RunLength.h"

#include <array>
#include <vector>

using namespace CodecSupport;

namespace {

// The name used in write errors from OpaquePicture.
constexpr const char *Format = "PostScript";
constexpr qsizetype LineLength = 75;
// The byte value 128 ends RunLengthDecode data. It is appended after the last row, inside the
// ASCII85 text.
constexpr char EndOfRunLengthData = char(128);

// Writes ASCII85 text in lines of 75 characters; a line never starts with "%", which document
// structuring readers would take for a comment.
class TAscii85Writer {
public:
    // Collects bytes in groups of four. Each full group becomes five base-85 digits counted from
    // '!', or the single character 'z' when all four bytes are zero.
    explicit TAscii85Writer(QByteArray &out) : out_(out) {}

    void Append(QByteArrayView bytes)
    {
        for (const char byte : bytes) {
            group_[filled_++] = quint8(byte);
            if (filled_ == 4) {
                const quint32 value = Group();
                if (value == 0)
                    Put('z');
                else
                    PutDigits(value, 5);
                filled_ = 0;
            }
        }
    }

    // The last, partial group and the end marker "~>".
    void Finish()
    {
        // A partial group of n bytes is padded with zeros and written as n+1 digits, so 2 bytes
        // become 3 characters. 'z' is never used for a partial group.
        if (filled_ > 0) {
            std::fill(group_.begin() + filled_, group_.end(), 0);
            PutDigits(Group(), filled_ + 1);
        }
        out_.append("~>\n");
    }

private:
    // The group's bytes are read big-endian, the first byte highest.
    quint32 Group() const
    {
        return quint32(group_[0]) << 24 | quint32(group_[1]) << 16 | quint32(group_[2]) << 8
             | group_[3];
    }

    // Digits are produced most significant first. Five always suffice, because 85^5 is larger than
    // 2^32.
    void PutDigits(quint32 value, int count)
    {
        std::array<char, 5> digits{};
        for (int i = 4; i >= 0; --i) {
            digits[i] = char('!' + value % 85);
            value /= 85;
        }
        for (int i = 0; i < count; ++i)
            Put(digits[i]);
    }

    void Put(char c)
    {
        // The line breaks before the 76th character. The ASCII85 decoder ignores white space.
        if (column_ == LineLength) {
            out_.append('\n');
            column_ = 0;
        }
        // '%' is the digit '!' + 4. A leading space, which the decoder ignores, keeps it out of
        // the first column.
        if (column_ == 0 && c == '%') {
            out_.append(' ');
            ++column_;
        }
        out_.append(c);
        ++column_;
    }

    QByteArray &out_;
    std::array<quint8, 4> group_{};
    int filled_ = 0;
    qsizetype column_ = 0;
};

void AppendLine(QByteArray &out, const std::string &line)
{
    out.append(line.data(), qsizetype(line.size()));
    out.append('\n');
}

void AppendComments(QByteArray &out, int width, int height, bool encapsulated)
{
    // The size in points equals the size in pixels, giving 72 pixels an inch.
    const std::string size = std::to_string(width) + " " + std::to_string(height);
    AppendLine(out, encapsulated ? "%!PS-Adobe-3.0 EPSF-3.0" : "%!PS-Adobe-3.0");
    AppendLine(out, "%%Creator: Glimmora");
    AppendLine(out, "%%LanguageLevel: 2");
    AppendLine(out, "%%BoundingBox: 0 0 " + size);
    AppendLine(out, "%%DocumentData: Clean7Bit");
    AppendLine(out, "%%Pages: 1");
    if (!encapsulated)
        AppendLine(out, "%%DocumentMedia: Picture " + size + " 0 () ()");
    AppendLine(out, "%%EndComments");
    AppendLine(out, "%%BeginProlog");
    AppendLine(out, "%%EndProlog");
    // Only the full-page file sets the page size. The encapsulated one is drawn at its bounding
    // box.
    if (!encapsulated) {
        AppendLine(out, "%%BeginSetup");
        AppendLine(out, "<< /PageSize [" + size + "] >> setpagedevice");
        AppendLine(out, "%%EndSetup");
    }
}

// The image operator runs inside a procedure, so that after it has taken its samples the
// procedure can read the data source to its end marker before the file goes on.
void AppendImageOperator(QByteArray &out, int width, int height)
{
    const std::string w = std::to_string(width);
    const std::string h = std::to_string(height);
    AppendLine(out, "%%Page: 1 1");
    // save and 2 dict begin are closed by AppendTrailer's end and restore, in reverse order.
    AppendLine(out, "save");
    AppendLine(out, "2 dict begin");
    // image draws into the unit square, so scaling it to width × height points makes one pixel one
    // point.
    AppendLine(out, w + " " + h + " scale");
    AppendLine(out, "/DeviceRGB setcolorspace");
    AppendLine(out, "{");
    AppendLine(out, "  /Samples currentfile /ASCII85Decode filter def");
    AppendLine(out, "  << /ImageType 1 /Width " + w + " /Height " + h + " /BitsPerComponent 8");
    // This matrix maps sample row 0 to the top of the square, so rows are written from the top
    // down.
    AppendLine(out, "     /Decode [0 1 0 1 0 1] /ImageMatrix [" + w + " 0 0 -" + h + " 0 " + h + "]");
    // The samples pass first through ASCII85Decode, then through RunLengthDecode.
    AppendLine(out, "     /DataSource Samples /RunLengthDecode filter >> image");
    AppendLine(out, "  Samples flushfile");
    AppendLine(out, "} exec");
}

// Each row's RGB bytes are packed on their own with AppendPackBits, and the writer joins them into
// one ASCII85 stream.
void AppendSamples(QByteArray &out, const QImage &picture)
{
    TAscii85Writer ascii85(out);
    std::vector<char> row(size_t(picture.width()) * 3);
    QByteArray packed;
    for (int y = 0; y < picture.height(); ++y) {
        const auto *in = reinterpret_cast<const QRgb *>(picture.constScanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            row[3 * x] = char(qRed(in[x]));
            row[3 * x + 1] = char(qGreen(in[x]));
            row[3 * x + 2] = char(qBlue(in[x]));
        }
        // Empties the buffer but keeps it for the next row.
        packed.resize(0);
        AppendPackBits(packed, QByteArrayView(row.data(), qsizetype(row.size())));
        ascii85.Append(packed);
    }
    ascii85.Append(QByteArrayView(&EndOfRunLengthData, 1));
    ascii85.Finish();
}

void AppendTrailer(QByteArray &out)
{
    AppendLine(out, "end");
    AppendLine(out, "restore");
    AppendLine(out, "showpage");
    AppendLine(out, "%%Trailer");
    AppendLine(out, "%%EOF");
}

} // namespace

QByteArray EncodePostScript(const QImage &picture, bool encapsulated)
{
    // PostScript gets no alpha, so the picture is flattened onto white. The sections must follow
    // in this order: the samples come directly after "} exec", because currentfile reads from that
    // point.
    const QImage source = OpaquePicture(Format, picture);
    QByteArray out;
    AppendComments(out, source.width(), source.height(), encapsulated);
    AppendImageOperator(out, source.width(), source.height());
    AppendSamples(out, source);
    AppendTrailer(out);
    return out;
}
