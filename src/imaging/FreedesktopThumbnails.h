#pragma once

// The desktop's shared thumbnail cache: PNG thumbnails of at most 128 x 128 pixels in
// $XDG_CACHE_HOME/thumbnails/normal/, named by the MD5 of the file's URI, each carrying that URI
// (Thumb::URI) and the file's modification time (Thumb::MTime) by which it is checked.

#include "Thumbnail.h"

#include <QByteArray>
#include <QString>

#include <optional>

// The file's "file://" URI with its path percent-encoded.
QByteArray ThumbnailUri(const QString &filePath);
// Where the cache keeps the thumbnail of the file.
QString CachedThumbnailPath(const QString &filePath);
// The cached thumbnail when it is one of this file as last modified at that time (seconds
// since 1970); width, height and bit count are 0 where the thumbnail does not say them.
std::optional<TThumbnail> ReadCachedThumbnail(const QString &filePath, qint64 modified);
// Stores the thumbnail, written beside its place and renamed over it, readable by the user
// only. False when it could not be written.
bool WriteCachedThumbnail(const QString &filePath, qint64 modified, const TThumbnail &thumbnail);
