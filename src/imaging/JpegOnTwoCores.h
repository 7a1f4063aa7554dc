#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QImage>

// The Huffman-coded data of a sequential JPEG can only be read from its start, but the rest of
// decoding (inverse DCT, upsampling, colour conversion) can be shared between two cores: one
// thread decodes the rows above splitRow, while another reads through the coded data of those
// rows without decoding them and decodes the rows from splitRow down. The pixels are exactly
// those of a decode on one thread.
// picture is a Format_RGB32 picture of the file's size. Throws EPictureError.
void DecodeJpegInTwoParts(QByteArrayView data, QImage &picture, int splitRow);

// The row at which both parts take about as long.
int BalancedSplitRow(int height);

// Encodes a Format_RGB32 or Format_ARGB32 picture with 4:2:0 chroma subsampling and the accurate
// DCT (quality 1..100): one thread converts the pixels to YCbCr planes band by band while another
// compresses the bands already converted. The bytes are exactly those of an encode on one
// thread. Throws EPictureError.
QByteArray EncodeJpegOnTwoCores(const QImage &picture, int quality, bool progressive);
