#pragma once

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

// Whether a full-size decode of a picture this large gains from a second thread here.
bool WorthDecodingInTwoParts(int width, int height);
