// Runs of the program over its settings file: what a run finds in Desktop.XML decides how the
// window comes up, and what the window shows when it closes is written back.

#include "DataModule.h"
#include "MainForm.h"
#include "ShellNamespace.h"
#include "StartUp.h"
#include "ThumbView.h"
#include "XmlIni.h"

#include "ModalAnswer.h"
#include "WindowTestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

void StoreDesktop(const QString &attributes)
{
    // The folder is made first because it may not exist yet before any run.
    QDir().mkpath(QFileInfo(DesktopFile()).path());
    QFile file(DesktopFile());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Replaces the whole settings file with one Desktop element carrying the given attribute text,
    // which the next TRun starts from.
    file.write(QStringLiteral("<?xml version=\"1.0\"?>\n<Desktop %1 />\n").arg(attributes).toUtf8());
}

// What the last run stored under "Desktop"; empty text for a value it did not write.
QString Stored(const QString &name)
{
    // A new TXMLIni over the file, so only what was written to disk is seen.
    const TxInterfacePtr<IXMLIni> store = TxMake<TXMLIni>(DesktopFile());
    if (!store->OpenKey(QStringLiteral("Desktop"), false, -1))
        return {};
    return store->ReadString(name, QString());
}

// One run: the data module, then the window, shown and active. Closing the window and letting
// the run go ends it as the program ends: window first, then the data module.
class TRun {
public:
    // Data is declared after Reported and before Form, so its handler can append to Reported, the
    // data module exists before the window, and it is destroyed after it.
    TRun()
        : Data([this] { Reported << CurrentErrorMessage(); })
    {
        Form.showMaximized();
        Form.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&Form));
    }
    // Runs before the members are destroyed, so the window closes while Data still exists.
    ~TRun() { Form.close(); }

    QStringList Reported;
    TDM Data;
    TMainForm Form;

    template <typename T = QWidget>
    T *Part(const char *name) const
    {
        return FindPart<T>(Form, name);
    }

    QStringList CheckedSchemes() const { return CheckedItems(*Part<QMenu>("miColorScheme")); }
};

class DesktopSettingsTest : public testing::Test {
protected:
    TFreshStart Fresh;
};

} // namespace

// With no settings file, the run is expected to store the pictures folder with "/", NavigationType
// 1, Mode 1 and scheme "Athen".
TEST_F(DesktopSettingsTest, AFirstRunWritesTheDesktopKeyWithItsFourValues)
{
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    ASSERT_TRUE(QDir().mkpath(pictures));
    {
        TRun run;
        EXPECT_TRUE(run.Reported.isEmpty()) << run.Reported.join(' ').toStdString();
        EXPECT_EQ(run.Part<QStackedWidget>("pgMode")->currentIndex(), 1);
        EXPECT_EQ(run.CheckedSchemes(), QStringList{"Athen"});
        EXPECT_FALSE(FindPart<QAction>(run.Form, "miBack")->isEnabled());
        EXPECT_FALSE(FindPart<QAction>(run.Form, "miForward")->isEnabled());
    }
    ASSERT_TRUE(QFile::exists(DesktopFile()));
    EXPECT_EQ(Stored(QStringLiteral("Path")).toStdString(), (pictures + "/").toStdString());
    EXPECT_EQ(Stored(QStringLiteral("NavigationType")), QStringLiteral("1"));
    EXPECT_EQ(Stored(QStringLiteral("Mode")), QStringLiteral("1"));
    EXPECT_EQ(Stored(QStringLiteral("ColorScheme")), QStringLiteral("Athen"));

    QFile file(DesktopFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    const qsizetype path = text.indexOf(QLatin1String("Path="));
    const qsizetype style = text.indexOf(QLatin1String("NavigationType="));
    const qsizetype mode = text.indexOf(QLatin1String("Mode="));
    const qsizetype scheme = text.indexOf(QLatin1String("ColorScheme="));
    // The four values must also appear in the order Path, NavigationType, Mode, ColorScheme.
    EXPECT_TRUE(path >= 0 && path < style && style < mode && mode < scheme) << text.toStdString();
}

TEST_F(DesktopSettingsTest, TheStoredModeDecidesPageToolbarsAndRateSubmenu)
{
    struct Case {
        int mode;
        bool ratingBar, adjustBar;
    };
    // Mode 0 shows only the rating toolbar and enables the rate submenu, 1 shows only the adjust
    // toolbar, 2 shows neither; the checked tbMode item is "Rating", "Adjust" or "Comment" for 0,
    // 1 or 2.
    for (const Case c : {Case{0, true, false}, Case{1, false, true}, Case{2, false, false}}) {
        StoreDesktop(QStringLiteral("Mode=\"%1\"").arg(c.mode));
        TRun run;
        EXPECT_EQ(run.Part<QStackedWidget>("pgMode")->currentIndex(), c.mode);
        EXPECT_EQ(run.Part("RatingToolbar")->isVisible(), c.ratingBar) << c.mode;
        EXPECT_EQ(run.Part("AdjustToolbar")->isVisible(), c.adjustBar) << c.mode;
        for (QAction *item : run.Part<QMenu>("miImageRate")->actions())
            EXPECT_EQ(item->isEnabled(), c.ratingBar) << c.mode;
        EXPECT_EQ(CheckedItems(*run.Part("tbMode")), QStringList{(QStringList{"Rating", "Adjust", "Comment"}[c.mode])});
    }
}

TEST_F(DesktopSettingsTest, AChosenSchemeIsMarkedAloneAndComesBackNextRun)
{
    {
        TRun run;
        // The last scheme in the menu is expected to be "Office2003", and it must be the only one
        // checked.
        run.Part<QMenu>("miColorScheme")->actions().last()->trigger();
        EXPECT_EQ(run.CheckedSchemes(), QStringList{"Office2003"});
    }
    EXPECT_EQ(Stored(QStringLiteral("ColorScheme")), QStringLiteral("Office2003"));
    TRun next;
    EXPECT_EQ(next.CheckedSchemes(), QStringList{"Office2003"});
}

TEST_F(DesktopSettingsTest, AStoredSchemeIsFoundIgnoringCaseAndAnUnofferedOneLeavesAthen)
{
    struct Case {
        const char *stored;
        const char *inForce;
    };
    // "nexos3" matches "Nexos3" ignoring case; "Default" and "Unknown" are not offered, so "Athen"
    // stays in force.
    for (const Case c : {Case{"nexos3", "Nexos3"}, Case{"Default", "Athen"}, Case{"Unknown", "Athen"}}) {
        StoreDesktop(QStringLiteral("ColorScheme=\"%1\"").arg(QLatin1String(c.stored)));
        TRun run;
        EXPECT_EQ(run.CheckedSchemes(), QStringList{QLatin1String(c.inForce)}) << c.stored;
    }
}

TEST_F(DesktopSettingsTest, AStoredFolderListComesBackAsTheNavigationStyle)
{
    StoreDesktop(QStringLiteral("NavigationType=\"0\""));
    {
        TRun run;
        EXPECT_TRUE(FindPart<QAction>(run.Form, "miListView")->isChecked());
        EXPECT_EQ(run.Part<QStackedWidget>("pgNavigation")->currentWidget(), run.Part("tsList"));
    }
    EXPECT_EQ(Stored(QStringLiteral("NavigationType")), QStringLiteral("0"));
}

// The stored folder is listed at start and written back with its delimiter; one that is gone
// leaves the controls at My Computer with an empty strip.
TEST_F(DesktopSettingsTest, TheStoredFolderIsListedAndWrittenBack)
{
    QTemporaryDir pictures;
    for (const char *name : {"a.png", "b.png"}) {
        QImage picture(16, 12, QImage::Format_RGB32);
        picture.fill(Qt::gray);
        ASSERT_TRUE(picture.save(pictures.filePath(QLatin1String(name))));
    }
    struct Case {
        QString stored;
        int listed;
        QString writtenBack;
    };
    const QString gone = pictures.filePath(QStringLiteral("gone/"));
    // The existing folder lists its two pictures and is written back unchanged; "gone" does not
    // exist, so nothing is listed and Path becomes MyComputerParsingName with a delimiter added.
    for (const Case &c : {Case{pictures.path() + "/", 2, pictures.path() + "/"},
                          Case{gone, 0, QString::fromStdString(AddPathDelimiter(MyComputerParsingName.toStdString()))}}) {
        StoreDesktop(QStringLiteral("Path=\"%1\"").arg(c.stored));
        {
            TRun run;
            EXPECT_EQ(run.Part<TThumbView>("ThumbView")->Count(), c.listed) << c.stored.toStdString();
        }
        EXPECT_EQ(Stored(QStringLiteral("Path")).toStdString(), c.writtenBack.toStdString());
    }
}

TEST_F(DesktopSettingsTest, AltXClosesTheWindowAndStoresItsChoices)
{
    {
        TRun run;
        // TBXItem3 is expected to switch to mode 0, which closing with Alt+X must store.
        FindPart<QAction>(run.Form, "TBXItem3")->trigger();
        QTest::keyClick(&run.Form, Qt::Key_X, Qt::AltModifier);
        EXPECT_FALSE(run.Form.isVisible());
    }
    EXPECT_EQ(Stored(QStringLiteral("Mode")), QStringLiteral("0"));
}

TEST_F(DesktopSettingsTest, WithoutTheCatalogueTheWindowWorksWithoutRatingsAndKeepsItsSettings)
{
    const QString catalogue = QFileInfo(DesktopFile()).dir().filePath(QStringLiteral("Images.edb"));
    const QString kept = catalogue + QStringLiteral(".kept");
    QFile::remove(kept);
    // The real catalogue is set aside and a 4096-byte file of "x" put in its place; both are
    // swapped back at the end.
    QFile::rename(catalogue, kept);
    ASSERT_TRUE(QDir().mkpath(QFileInfo(catalogue).path()));
    {
        QFile damaged(catalogue);
        ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
        damaged.write(QByteArray(4096, 'x'));
    }
    StoreDesktop(QStringLiteral("Mode=\"0\" ColorScheme=\"OfficeK\""));
    {
        TRun run;
        // The damaged catalogue gives exactly one reported error, yet the window still comes up
        // with the stored mode and scheme.
        EXPECT_EQ(run.Reported.size(), 1) << run.Reported.join(' ').toStdString();
        EXPECT_TRUE(run.Form.isVisible());
        EXPECT_EQ(run.Part<QStackedWidget>("pgMode")->currentIndex(), 0);
        for (QAction *item : run.Part<QMenu>("miImageRate")->actions())
            EXPECT_FALSE(item->isEnabled());
        EXPECT_EQ(run.CheckedSchemes(), QStringList{"OfficeK"});
        // TBXItem1 is expected to switch to mode 1, which must be stored when the run ends.
        FindPart<QAction>(run.Form, "TBXItem1")->trigger();
    }
    EXPECT_EQ(Stored(QStringLiteral("Mode")), QStringLiteral("1"));
    EXPECT_EQ(Stored(QStringLiteral("ColorScheme")), QStringLiteral("OfficeK"));
    QFile damaged(catalogue);
    EXPECT_EQ(damaged.size(), 4096); // left as it was found
    QFile::remove(catalogue);
    QFile::rename(kept, catalogue);
}

TEST_F(DesktopSettingsTest, ExecuteApplicationRunsUntilTheWindowClosesThenWritesTheSettings)
{
    // The zero-delay timer fires only once ExecuteApplication's event loop runs; closing the main
    // form ends that loop, and the stored Mode shows the settings were written on the way out.
    QTimer::singleShot(0, [] {
        for (QWidget *window : QApplication::topLevelWidgets())
            if (auto *form = qobject_cast<TMainForm *>(window))
                form->close();
    });
    EXPECT_EQ(ExecuteApplication(), 0);
    EXPECT_EQ(Stored(QStringLiteral("Mode")), QStringLiteral("1"));
}
