#pragma once

// Thumbnails of picture files: made on worker threads from the desktop's shared thumbnail cache
// when it holds a valid one, else by decoding the picture (and then stored there for the next
// time), and kept in a bounded memory cache on the user-interface thread.

#include <QCache>
#include <QImage>
#include <QObject>
#include <QSet>
#include <QThreadPool>

#include <functional>
#include <memory>
#include <optional>

// The size of the desktop's "normal" thumbnails, which is the strip's too.
constexpr int ThumbnailSize = 128;

struct TThumbnail {
    QImage image; // fitted into ThumbnailSize square, never enlarged; null when unreadable
    int width = 0; // of the picture in its file; 0 while unknown
    int height = 0;
    int bitCount = 0;

    bool Readable() const { return !image.isNull(); }
};

// How thumbnails are made from picture files; both run on worker threads and throw when the
// file cannot be read.
struct TThumbnailSource {
    // The picture fitted into the box, with the file's width, height and bit count.
    std::function<TThumbnail(const QString &path, QSize box)> make;
    // The file's width, height and bit count, without decoding the picture (image stays null).
    std::function<TThumbnail(const QString &path)> describe;
};

// Thumbnails of the picture files the format table reads: reduced decoding, header probe.
TThumbnailSource PictureFileThumbnails();

// The thumbnail of a file, from the shared cache or made and stored there. A file that cannot
// be read gives a thumbnail without image. Safe on any thread.
TThumbnail MakeThumbnail(const QString &path, const TThumbnailSource &source);

// The thumbnails made so far, shared by the views that show them. Lives on the user-interface
// thread; only MakeThumbnail runs on the workers.
class TThumbnailCache : public QObject {
    Q_OBJECT
public:
    explicit TThumbnailCache(TThumbnailSource source, QObject *parent = nullptr);
    ~TThumbnailCache() override;

    // The thumbnail made before, or null; the least recently used go first when memory runs out.
    const TThumbnail *Find(const QString &path);
    // Starts making the thumbnail unless it is already being made; ThumbnailReady follows.
    void Request(const QString &path);
    // Drops a thumbnail whose file has changed.
    void Forget(const QString &path);

signals:
    void ThumbnailReady(const QString &path);

private:
    std::shared_ptr<const TThumbnailSource> FSource;
    QCache<QString, TThumbnail> FMade;
    QSet<QString> FPending;
    QThreadPool FWorkers;

    void Store(const QString &path, const TThumbnail &thumbnail);
};
