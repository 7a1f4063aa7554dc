#pragma once

// Builders for hand-made picture files and generated pictures, shared by the codec tests.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QImage>

#include <initializer_list>
#include <vector>

// Appends numbers and bytes to build a file by hand: TBytes().U8(10).U16LE(3).
class TBytes {
public:
    TBytes &U8(unsigned value);
    TBytes &U16LE(unsigned value);
    TBytes &U16BE(unsigned value);
    TBytes &U32LE(quint32 value);
    TBytes &U32BE(quint32 value);
    TBytes &Bytes(std::initializer_list<unsigned> values);
    TBytes &Append(const QByteArray &bytes);
    TBytes &Repeat(qsizetype count, unsigned value);

    qsizetype Size() const { return bytes_.size(); }
    operator QByteArray() const { return bytes_; }

private:
    QByteArray bytes_;
};

// A picture with a different colour in nearly every pixel (and varying alpha if asked).
QImage GradientPicture(int width, int height, bool alpha);
// A picture of a few colours, as drawings and screenshots are.
QImage FewColourPicture(int width, int height);
// A picture of the given format filled with `pixels`, row by row.
QImage PictureOf(int width, int height, const std::vector<QRgb> &pixels, bool alpha);

// Equal formats, sizes and pixels; on failure names the first pixel that differs.
testing::AssertionResult SamePicture(const QImage &expected, const QImage &actual);
