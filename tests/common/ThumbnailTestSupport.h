#pragma once

// A thumbnail source for tests that records what it was asked: files holding "bad" cannot be
// read; any other file is a 4000 x 2000 x 24 picture whose thumbnail is plain green.

#include "PictureError.h"
#include "Thumbnail.h"

#include <QCoreApplication>
#include <QFile>
#include <QThread>
#include <QMutex>
#include <QStringList>

#include <atomic>
#include <memory>

class TRecordingSource {
public:
    TThumbnailSource Source() const
    {
        return {[log = FLog](const QString &path, QSize box) {
                    log->Add(log->made, path);
                    Check(path);
                    QImage image(box.width(), box.height() / 2, QImage::Format_RGB32);
                    image.fill(Qt::green);
                    return TThumbnail{image, 4000, 2000, 24};
                },
                [log = FLog](const QString &path) {
                    log->Add(log->described, path);
                    Check(path);
                    return TThumbnail{{}, 4000, 2000, 24};
                }};
    }

    QStringList Made() const { return FLog->Read(FLog->made); }
    // Whether the user-interface thread itself ever made or described a thumbnail.
    bool AskedOnMainThread() const { return FLog->onMainThread; }
    QStringList Described() const { return FLog->Read(FLog->described); }

private:
    struct TLog {
        QMutex mutex;
        QStringList made;
        QStringList described;
        std::atomic<bool> onMainThread = false;
        void Add(QStringList &list, const QString &path)
        {
            if (QThread::currentThread() == QCoreApplication::instance()->thread())
                onMainThread = true;
            QMutexLocker lock(&mutex);
            list << path;
        }
        QStringList Read(const QStringList &list)
        {
            QMutexLocker lock(&mutex);
            return list;
        }
    };
    std::shared_ptr<TLog> FLog = std::make_shared<TLog>();

    static void Check(const QString &path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly) || file.readAll() == "bad")
            throw EPictureError("cannot read " + path.toStdString());
    }
};
