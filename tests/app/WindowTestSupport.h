#pragma once

// What the window tests share: finding the window's parts by name, the settings file, the
// message of an error the data module reports, and a data module of a test's own.

#include "DataModule.h"
#include "PathFunctions.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QWidget>

#include <exception>

template <typename T = QWidget>
T *FindPart(const QObject &window, const char *name)
{
    T *part = window.findChild<T *>(QLatin1String(name));
    if (!part)
        ADD_FAILURE() << "no " << name;
    return part;
}

// The captions of the checked items of a menu or toolbar.
inline QStringList CheckedItems(const QWidget &menuOrToolbar)
{
    QStringList checked;
    for (const QAction *item : menuOrToolbar.actions())
        if (item->isChecked())
            checked << item->text();
    return checked;
}

inline QString DesktopFile()
{
    return QString::fromStdString(AddPathDelimiter(GetAppDataFolder()) + "Vellane/Desktop.XML");
}

// A run that starts as the first one: no settings file.
struct TFreshStart {
    TFreshStart() { QFile::remove(DesktopFile()); }
};

// The message of the exception being handled; call it from a catch block.
inline QString CurrentErrorMessage()
{
    try {
        throw;
    } catch (const std::exception &error) {
        return QString::fromUtf8(error.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

// The data module of a test, made before its window as the program makes it, in a data home of
// the test's own. The environment is put back at once: what the window needs of the data
// folder later comes from the data module.
class TTestDataModule {
public:
    TTestDataModule() { qputenv("XDG_DATA_HOME", FOldHome); }

    TDM &Data() { return FData; }
    QString HomePath() const { return FHome.path(); }

private:
    QTemporaryDir FHome;
    QByteArray FOldHome = qgetenv("XDG_DATA_HOME");
    bool FSwitched = qputenv("XDG_DATA_HOME", QFile::encodeName(FHome.path())); // before FData is made
    TDM FData{[] { ADD_FAILURE() << CurrentErrorMessage().toStdString(); }};
};
