#include "DataModule.h"

#include "CatalogueSetUp.h"
#include "PathFunctions.h"

#include <QFile>

#include <filesystem>

TDM *DM = nullptr;

TDM::TDM(const std::function<void()> &reportException)
{
    DM = this;
    DataModuleCreate(reportException);
}

TDM::~TDM()
{
    DataModuleDestroy();
    if (DM == this)
        DM = nullptr;
}

void TDM::DataModuleCreate(const std::function<void()> &reportException)
{
    FDataFolder = AddPathDelimiter(GetAppDataFolder()) + "Vellane/";
    // A folder that cannot be made is not reported here; opening the catalogue in it fails below.
    std::error_code ignored;
    std::filesystem::create_directories(FDataFolder, ignored);
    try {
        FDatabase.SetFileName(FDataFolder + "Images.edb");
        SetUpCatalogue(FDatabase, GetExecutableFolder() + "Database.XML");
        FImages.Open();
    } catch (...) {
        reportException();
    }
    // The settings do not depend on the catalogue: choices made in a run without ratings are kept.
    try {
        FSettings = TxMake<TXMLIni>(QFile::decodeName(QByteArray::fromStdString(FDataFolder + "Desktop.XML")));
    } catch (...) {
        reportException();
    }
}

void TDM::DataModuleDestroy()
{
    if (FSettings)
        FSettings->UpdateFile();
    FSettings.Reset();
}
