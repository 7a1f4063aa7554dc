#pragma once

// What several benchmark verbs need: the processor time of this thread, an application object
// for the verbs that drive widgets, and their size arguments.

#include "PictureError.h"

#include <QApplication>
#include <QSize>
#include <QStringList>

#include <ctime>
#include <string>

// The CPU time of this thread, which other processes on a busy machine do not inflate.
inline double ThreadMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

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
