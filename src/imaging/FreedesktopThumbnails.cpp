/*
 * Reads and writes thumbnails in the shared cache folder under the user's generic cache location,
 * one PNG per file, named by the MD5 hex digest of the file's encoded URI. A cached thumbnail
 * counts only when its URI and modification-time text entries match the file's. Width, height and
 * bit count travel in further text entries. Writing attaches those entries to a copy of the image
 * and saves through QSaveFile, so the old file is replaced only once the new one is complete.
 */
#include "FreedesktopThumbnails.h"

#include "PictureError.h"
#include "PngCodec.h"
#include "PngText.h"

#include <QCryptographicHash>
#include <QDir>
#include <QSaveFile>
#include <QStandardPaths>
#include <QUrl>

namespace {

const QByteArray UriKey = "Thumb::URI";
const QByteArray MTimeKey = "Thumb::MTime";
const QByteArray WidthKey = "Thumb::Image::Width";
const QByteArray HeightKey = "Thumb::Image::Height";
// Not among the shared keys; other programs' thumbnails lack it.
const QByteArray BitCountKey = "X-Glimmora::Image::BitCount";
// A 128 x 128 thumbnail is far smaller; a larger file is not read.
constexpr qint64 MaxThumbnailBytes = 1024 * 1024;
// zlib's default level: a thumbnail is small, and kept long.
constexpr int ThumbnailPngLevel = 6;

QString CacheFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + "/thumbnails/normal";
}

} // namespace

QByteArray ThumbnailUri(const QString &filePath)
{
    return QUrl::fromLocalFile(filePath).toEncoded();
}

QString CachedThumbnailPath(const QString &filePath)
{
    const QByteArray digest = QCryptographicHash::hash(ThumbnailUri(filePath), QCryptographicHash::Md5);
    return CacheFolder() + u'/' + QString::fromLatin1(digest.toHex()) + ".png";
}

std::optional<TThumbnail> ReadCachedThumbnail(const QString &filePath, qint64 modified)
{
    QFile file(CachedThumbnailPath(filePath));
    // The size limit is checked before readAll, so an oversized file is never loaded.
    if (!file.open(QIODevice::ReadOnly) || file.size() > MaxThumbnailBytes)
        return std::nullopt;
    const QByteArray png = file.readAll();
    const QHash<QByteArray, QByteArray> texts = ReadPngText(png);
    // A missing entry reads as empty and so never matches; the time must match as the same decimal
    // text.
    if (texts.value(UriKey) != ThumbnailUri(filePath) || texts.value(MTimeKey) != QByteArray::number(modified))
        return std::nullopt;
    TThumbnail thumbnail;
    // toInt gives 0 for an absent or malformed entry.
    thumbnail.width = texts.value(WidthKey).toInt();
    thumbnail.height = texts.value(HeightKey).toInt();
    thumbnail.bitCount = texts.value(BitCountKey).toInt();
    if (!thumbnail.image.loadFromData(png, "PNG") || thumbnail.image.width() > ThumbnailSize
        || thumbnail.image.height() > ThumbnailSize)
        return std::nullopt;
    return thumbnail;
}

bool WriteCachedThumbnail(const QString &filePath, qint64 modified, const TThumbnail &thumbnail)
{
    const QString folder = CacheFolder();
    if (!QDir().mkpath(folder))
        return false;
    // The folder is limited to its owner on every write, whether or not mkpath just made it.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QImage image = thumbnail.image;
    image.setText(UriKey, QString::fromUtf8(ThumbnailUri(filePath)));
    image.setText(MTimeKey, QString::number(modified));
    image.setText(WidthKey, QString::number(thumbnail.width));
    image.setText(HeightKey, QString::number(thumbnail.height));
    image.setText(BitCountKey, QString::number(thumbnail.bitCount));
    image.setText(QStringLiteral("Software"), QStringLiteral("Glimmora"));

    const QString target = CachedThumbnailPath(filePath);
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    try {
        const QByteArray png = EncodePng(image, ThumbnailPngLevel);
        // Because of &&, commit runs only after the whole PNG is written, and it renames the
        // finished file into place. Returning without commit leaves the old thumbnail as it was,
        // since QSaveFile discards an uncommitted write.
        return file.write(png) == png.size() && file.commit();
    } catch (const EPictureError &) {
        // An encoding failure gives false, like any other write failure.
        return false;
    }
}
