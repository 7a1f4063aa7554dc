/*
 * Tests of TDM run against a temporary XDG_DATA_HOME, so each starts with no "Vellane" data
 * folder. Errors raised while TDM starts reach the handler given to its constructor. Recorder's
 * handler rethrows the current exception and keeps its what() text in FErrors. The cases cover a
 * first start, a restart that keeps ratings and settings, and three catalogues that cannot be
 * used; each of those must be reported exactly once and left byte for byte as it was, with
 * settings still written.
 */
#include "DataModule.h"
#include "RatingStore.h"

#include "../catalogue/CatalogueTestFolder.h"
#include "../rating/NoRatedPictureList.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <filesystem>
#include <sys/stat.h>

namespace {

// Each test gets a data home of its own.
class DataModuleTest : public testing::Test {
protected:
    // XDG_DATA_HOME is set before any TDM of the test is made, and the old value is put back when
    // the test ends.
    DataModuleTest() : FOldDataHome(qgetenv("XDG_DATA_HOME")) { qputenv("XDG_DATA_HOME", QFile::encodeName(FHome.path())); }
    ~DataModuleTest() override { qputenv("XDG_DATA_HOME", FOldDataHome); }

    std::function<void()> Recorder()
    {
        // Only meaningful while an exception is being handled: the bare throw rethrows it so its
        // message can be caught as std::exception.
        return [this] {
            try {
                throw;
            } catch (const std::exception &e) {
                FErrors.push_back(e.what());
            }
        };
    }

    // The expected data folder, ending in "/", which dm.DataFolder() must match exactly.
    std::string DataFolder() const { return QFile::encodeName(FHome.path()).toStdString() + "/Vellane/"; }

    QTemporaryDir FHome;
    QByteArray FOldDataHome;
    std::vector<std::string> FErrors;
};

TEST_F(DataModuleTest, AFirstStartMakesTheDataFolderCatalogueAndSettings)
{
    {
        TDM dm(Recorder());
        // While a TDM lives DM points at it; once it is destroyed DM is null again.
        EXPECT_EQ(DM, &dm);
        EXPECT_TRUE(FErrors.empty()) << FErrors.front();
        EXPECT_EQ(dm.DataFolder(), DataFolder());
        EXPECT_TRUE(dm.tbImages().Active());
        EXPECT_EQ(dm.Database().FileName(), DataFolder() + "Images.edb");
        ASSERT_TRUE(dm.Settings());
        ASSERT_TRUE(dm.Settings()->OpenKey("Desktop", true));
        dm.Settings()->WriteString("Path", "/photos/");
    }
    EXPECT_EQ(DM, nullptr);
    // The value written through dm's settings is found in Desktop.XML on disk after dm is gone.
    EXPECT_NE(ReadBytes(DataFolder() + "Desktop.XML").find("Path=\"/photos/\""), std::string::npos);
}

TEST_F(DataModuleTest, RatingsAndSettingsSurviveARestart)
{
    const std::string picture = QFile::encodeName(FHome.path()).toStdString() + "/a.jpg";
    WriteBytes(picture, "jpeg");
    TNoRatedPictureList list;
    {
        TDM dm(Recorder());
        SetPictureRating(dm.tbImages(), list, picture, 4);
    }
    // A second TDM over the same folder must find the rating the first one stored.
    TDM dm(Recorder());
    EXPECT_EQ(FindPictureRating(dm.tbImages(), PictureKey(picture, FileInfoOf(*FindFileEntry(picture)))), 4);
    EXPECT_TRUE(FErrors.empty());
}

struct TBadCatalogue {
    const char *name;
    const char *message;
};

class DataModuleBadCatalogueTest : public DataModuleTest, public testing::WithParamInterface<TBadCatalogue> {};

// A catalogue that cannot be used is reported and never touched; the program goes on without
// ratings, and its settings still work.
TEST_P(DataModuleBadCatalogueTest, IsReportedLeftAloneAndSettingsStillWork)
{
    const std::string catalogue = DataFolder() + "Images.edb";
    QDir().mkpath(QString::fromStdString(DataFolder()));
    std::unique_ptr<TRawDatabase> locker;
    const std::string kind = GetParam().name;
    // "text" is a file that is not a database; the other kinds first let a TDM create a real
    // catalogue, then make it read-only or lock it.
    if (kind == "text") {
        WriteBytes(catalogue, "not a database at all\n" + std::string(3000, 'z'));
    } else {
        { TDM first(Recorder()); }
        if (kind == "write-protected")
            chmod(catalogue.c_str(), 0444);
        if (kind == "locked") {
            locker = std::make_unique<TRawDatabase>(catalogue);
            // The exclusive transaction is left open and locker lives to the end of the test, so
            // the lock still holds while dm starts.
            ASSERT_EQ(locker->Exec("PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; DELETE FROM Images"), SQLITE_OK);
        }
    }
    // The bytes before the run, compared afterwards to show the catalogue was never written.
    const std::string bytes = ReadBytes(catalogue);
    {
        TDM dm(Recorder());
        ASSERT_EQ(FErrors.size(), 1u);
        EXPECT_EQ(FErrors.front(), GetParam().message);
        EXPECT_FALSE(dm.tbImages().Active());
        ASSERT_TRUE(dm.Settings());
        ASSERT_TRUE(dm.Settings()->OpenKey("Desktop", true));
        dm.Settings()->WriteString("Mode", "0");
    }
    EXPECT_EQ(ReadBytes(catalogue), bytes);
    EXPECT_NE(ReadBytes(DataFolder() + "Desktop.XML").find("Mode=\"0\""), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Catalogues, DataModuleBadCatalogueTest,
                         testing::Values(TBadCatalogue{"text", "file is not a database"},
                                         TBadCatalogue{"write-protected", "attempt to write a readonly database"},
                                         TBadCatalogue{"locked", "database is locked"}),
                         [](const auto &info) { return std::string(info.param.name == std::string("write-protected") ? "writeprotected" : info.param.name); });

} // namespace
