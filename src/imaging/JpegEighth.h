#pragma once

#include <QByteArrayView>
#include <QImage>

#include <cstdint>

// A sequential JPEG at an eighth of its size each way, as the decoder's 1/8 scaling gives it,
// made from the DC term (the mean) of each 8 x 8 block alone: no inverse DCT runs, and the
// coded AC terms are only stepped over. Colour planes of lower resolution are widened by
// repeating their samples. Returns a Format_RGB32 picture of ceil(width / 8) x ceil(height / 8).
//
// The Huffman-coded data can only be read from its start unless the file has restart markers.
// Without them, a second thread starts reading at secondPartAt (a fraction of the coded data)
// as if a block began there. Huffman codes fall back into step within a few blocks, so the first
// thread, reading from the start, stops at the first block that both read from the same bit and
// take for the same block of an MCU: from there on the second thread's blocks are the file's,
// their DC terms offset by the sums the first thread carries. Where the two never agree, the
// first thread reads on to the end. With restart markers, the second thread starts exactly at
// the interval nearest secondPartAt. A secondPartAt outside (0, 1) reads on one thread.
// secondThreadBlocks, when given, receives how many blocks the second thread's reading gave
// (0 when the first thread read them all).
//
// Returns a null picture where this does not apply (progressive, arithmetic-coded, 12-bit,
// CMYK or RGB files, several scans, a picture too large to hold) or where the data is damaged
// in any way, so that the caller decodes the file as usual and reports what is wrong.
QImage DecodeJpegEighth(QByteArrayView data, double secondPartAt = 0.5, int64_t *secondThreadBlocks = nullptr);
