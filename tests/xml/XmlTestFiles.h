#pragma once

// Reading and writing whole files, and catching an operation's error, for the XML tests.

#include <QFile>
#include <QString>

#include <gtest/gtest.h>

#include <csignal>
#include <exception>
#include <functional>
#include <string>
#include <sys/resource.h>

inline std::string ReadBytes(const QString &fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : "(unreadable)";
}

inline void WriteBytes(const QString &fileName, const std::string &bytes)
{
    QFile file(fileName);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << fileName.toStdString();
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

// The message of the TError that operation raises, as its caller receives it.
template <typename TError = std::exception>
std::string ErrorOf(const std::function<void()> &operation)
{
    try {
        operation();
    } catch (const TError &error) {
        return error.what();
    }
    return "(no error)";
}

// Fails writes past a file size while it lives, as a full disk does.
class TFileSizeLimit {
public:
    explicit TFileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &saved);
        previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = saved;
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~TFileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previousHandler);
    }

private:
    rlimit saved{};
    void (*previousHandler)(int);
};
