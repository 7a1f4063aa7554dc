#include "Thumbnail.h"

#include "FreedesktopThumbnails.h"
#include "PictureIO.h"

#include <QFileInfo>
#include <QFuture>
#include <QtConcurrent/QtConcurrentRun>

#include <sys/resource.h>
#include <unistd.h>

namespace {

// Thumbnails are background work: a worker niced this far leaves its core to the user-interface
// thread the moment that thread wakes, so scrolling and clicks never wait behind a decode.
constexpr int WorkerNiceness = 10;

// Where it fails, the worker merely competes at normal priority.
void LowerThisThreadsPriority()
{
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), WorkerNiceness);
}

// Room for about 2,000 thumbnails of 128 x 128 pixels; costs are in KiB.
constexpr int MemoryCacheKiB = 128 * 1024;

std::optional<qint64> ModificationTime(const QString &path)
{
    const QFileInfo file(path);
    if (!file.isFile())
        return std::nullopt;
    return file.lastModified().toSecsSinceEpoch();
}

int CostOf(const TThumbnail &thumbnail)
{
    return static_cast<int>(thumbnail.image.sizeInBytes() / 1024) + 1;
}

// Fills in what a cached thumbnail of another program does not say, from the file's header.
void CompleteDescription(TThumbnail &thumbnail, const QString &path, const TThumbnailSource &source)
{
    if (thumbnail.width > 0 && thumbnail.bitCount > 0)
        return;
    try {
        const TThumbnail described = source.describe(path);
        thumbnail.width = described.width;
        thumbnail.height = described.height;
        thumbnail.bitCount = described.bitCount;
    } catch (const std::exception &) {
        // The thumbnail is still good; its caption stays without the picture's size.
    }
}

} // namespace

TThumbnailSource PictureFileThumbnails()
{
    return {[](const QString &path, QSize box) {
                TPictureHeader header;
                QImage image = LoadThumbnail(path, box, &header);
                return TThumbnail{std::move(image), header.width, header.height, header.bitCount};
            },
            [](const QString &path) {
                const TPictureHeader header = ProbePicture(path);
                return TThumbnail{{}, header.width, header.height, header.bitCount};
            }};
}

TThumbnail MakeThumbnail(const QString &path, const TThumbnailSource &source)
{
    const std::optional<qint64> modified = ModificationTime(path);
    if (!modified)
        return {};
    if (std::optional<TThumbnail> cached = ReadCachedThumbnail(path, *modified)) {
        CompleteDescription(*cached, path, source);
        return *cached;
    }
    try {
        const TThumbnail made = source.make(path, {ThumbnailSize, ThumbnailSize});
        if (made.Readable())
            WriteCachedThumbnail(path, *modified, made);
        return made;
    } catch (const std::exception &) {
        return {};
    }
}

TThumbnailCache::TThumbnailCache(TThumbnailSource source, QObject *parent)
    : QObject(parent), FSource(std::make_shared<const TThumbnailSource>(std::move(source))), FMade(MemoryCacheKiB)
{
}

TThumbnailCache::~TThumbnailCache()
{
    FWorkers.waitForDone();
}

const TThumbnail *TThumbnailCache::Find(const QString &path)
{
    return FMade.object(path);
}

void TThumbnailCache::Request(const QString &path)
{
    if (FPending.contains(path))
        return;
    FPending.insert(path);
    QtConcurrent::run(&FWorkers,
                      [source = FSource, path] {
                          LowerThisThreadsPriority();
                          return MakeThumbnail(path, *source);
                      })
        .then(this, [this, path](const TThumbnail &thumbnail) { Store(path, thumbnail); });
}

void TThumbnailCache::Store(const QString &path, const TThumbnail &thumbnail)
{
    FPending.remove(path);
    FMade.insert(path, new TThumbnail(thumbnail), CostOf(thumbnail));
    emit ThumbnailReady(path);
}

void TThumbnailCache::Forget(const QString &path)
{
    FMade.remove(path);
}
