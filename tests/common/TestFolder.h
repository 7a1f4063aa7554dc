/*
 * Makes a QTemporaryDir on construction and reports through gtest if it is not valid. Paths are
 * relative to its root, and the folder goes away with the object.
 */
#pragma once

// A temporary folder that tests fill with files and sub-folders by relative path.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

class TTestFolder {
public:
    TTestFolder() { EXPECT_TRUE(FRoot.isValid()); }

    QString Path() const { return FRoot.path(); }
    QString PathOf(const QString &relative) const { return FRoot.filePath(relative); }

    QString AddFile(const QString &relative, const QByteArray &content = "data") const
    {
        const QString path = PathOf(relative);
        // Missing parent folders are made first, so a nested path such as "a/b/c.jpg" works in an
        // empty root. A failed open is reported, but the path is still returned.
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
        file.write(content);
        return path;
    }

    QString AddFolder(const QString &relative) const
    {
        const QString path = PathOf(relative);
        EXPECT_TRUE(QDir().mkpath(path));
        return path;
    }

private:
    QTemporaryDir FRoot;
};
