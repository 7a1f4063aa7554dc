#pragma once

#include <QByteArrayView>

#include <functional>

// Walks a JPEG file's marker segments from the one after the start of image, passing each
// segment's marker and payload (what follows its length field) to visit, until visit returns
// false, the end of image marker, or data that cannot be a segment. Stray bytes, fill bytes
// and markers that stand alone are stepped over. Returns the offset just past the segment at
// which visit stopped (for a start of scan, where its coded data begins), or -1 when the walk
// ended otherwise.
qsizetype ForEachJpegSegment(QByteArrayView data, const std::function<bool(int marker, QByteArrayView payload)> &visit);
