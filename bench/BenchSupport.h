#pragma once

// What several benchmark verbs need: the processor time of this thread and its waits for a core,
// an application object for the verbs that drive widgets, and their size arguments.

#include "PictureError.h"

#include <QApplication>
#include <QSize>
#include <QStringList>

#include <cstdio>
#include <ctime>
#include <string>

#include <fcntl.h>
#include <unistd.h>

// The CPU time of this thread, which other processes on a busy machine do not inflate.
inline double ThreadMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// How long the thread that made it has waited for a core while ready to run: the run-queue delay
// the kernel keeps in /proc/thread-self/schedstat. On a shared machine this is the part of a
// stall that other processes cause. Always 0 where the kernel does not keep it.
class TThreadWaitClock {
public:
    TThreadWaitClock() : FFile(open("/proc/thread-self/schedstat", O_RDONLY | O_CLOEXEC)) {}
    ~TThreadWaitClock()
    {
        if (FFile >= 0)
            close(FFile);
    }
    TThreadWaitClock(const TThreadWaitClock &) = delete;
    TThreadWaitClock &operator=(const TThreadWaitClock &) = delete;

    double Milliseconds() const
    {
        char text[96];
        const ssize_t size = FFile >= 0 ? pread(FFile, text, sizeof text - 1, 0) : -1;
        if (size <= 0)
            return 0;
        text[size] = 0;
        unsigned long long running = 0;
        unsigned long long waiting = 0;
        return std::sscanf(text, "%llu %llu", &running, &waiting) == 2 ? static_cast<double>(waiting) / 1e6 : 0;
    }

private:
    int FFile;
};

// The application object of a verb, on the offscreen platform unless QT_QPA_PLATFORM names one.
class TBenchApplication {
public:
    TBenchApplication() = default;
    TBenchApplication(const TBenchApplication &) = delete;
    TBenchApplication &operator=(const TBenchApplication &) = delete;

private:
    static bool ChoosePlatform()
    {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        return true;
    }

    bool FPlatformChosen = ChoosePlatform(); // before the application is made
    int FArgc = 1;
    char FName[16] = "glimmora-bench";
    char *FArgv[2] = {FName, nullptr};
    QApplication FApplication{FArgc, FArgv};
};

// "WIDTHxHEIGHT".
inline QSize SizeArgument(const std::string &text)
{
    const QStringList parts = QString::fromStdString(text).split('x');
    if (parts.size() != 2)
        throw EPictureError("a size is WIDTHxHEIGHT");
    return {parts[0].toInt(), parts[1].toInt()};
}
