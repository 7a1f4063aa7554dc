#pragma once

// The data module: the per-user data folder, the catalogue database with its table "Images" and
// the settings store, from the start of the run to its end.

#include "EasyTable.h"
#include "InterfacedObject.h"
#include "XmlIni.h"

#include <functional>
#include <string>

class TDM {
public:
    // Runs DataModuleCreate. An error while the catalogue is set up is handed to reportException,
    // called inside the catch block (the application shows it); the catalogue then stays closed,
    // so ratings are unavailable, and the settings store is made all the same.
    explicit TDM(const std::function<void()> &reportException);
    // Runs DataModuleDestroy.
    ~TDM();
    TDM(const TDM &) = delete;
    TDM &operator=(const TDM &) = delete;

    // $XDG_DATA_HOME/Vellane/ (by default ~/.local/share/Vellane/), with its trailing delimiter.
    const std::string &DataFolder() const { return FDataFolder; }
    // The store of DataFolder + "Desktop.XML"; null only when it could not be made.
    const TxInterfacePtr<IXMLIni> &Settings() const { return FSettings; }
    // The catalogue "_DATA", file DataFolder + "Images.edb".
    TEasyDatabase &Database() { return FDatabase; }
    // The table "Images", open while ratings are available.
    TEasyTable &tbImages() { return FImages; }

private:
    void DataModuleCreate(const std::function<void()> &reportException);
    void DataModuleDestroy();

    std::string FDataFolder;
    TEasyDatabase FDatabase{"_DATA"};
    TEasyTable FImages{FDatabase, "Images"};
    TxInterfacePtr<IXMLIni> FSettings;
};

// The one data module of the run while it exists; every window reaches it here.
extern TDM *DM;
