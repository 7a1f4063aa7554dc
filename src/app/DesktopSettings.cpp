// The window's choices in the settings file Desktop.XML: read when the window is first shown,
// put into the store when it closes (the data module writes the file at the end of the run).

#include "MainForm.h"

#include "DataModule.h"
#include "NavigationPane.h"
#include "PathFunctions.h"
#include "ShellNamespace.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QStackedWidget>

namespace {

const QString DesktopKey = QStringLiteral("Desktop");

// The data module's store; none when the data module could not make it.
IXMLIni *Settings()
{
    return DM ? DM->Settings().Get() : nullptr;
}

// The folder to browse when none is stored: My Pictures, else My Documents, else My Computer.
QString DefaultFolder()
{
    std::optional<std::string> folder = GetSpecialFolder(SpecialFolderPictures);
    if (!folder)
        folder = GetSpecialFolder(SpecialFolderDocuments);
    return folder ? QFile::decodeName(folder->c_str()) : MyComputerCaption;
}

// The values of the "Desktop" key; every one reads as its default when there is no store.
class TStoredDesktop {
public:
    explicit TStoredDesktop(IXMLIni *store)
        : Store(store)
    {
        if (Store)
            Store->OpenKey(DesktopKey, true, -1);
    }

    QString Text(const QString &name, const QString &defaultValue) const
    {
        return Store ? Store->ReadString(name, defaultValue) : defaultValue;
    }

    int Number(const QString &name, int defaultValue) const
    {
        return Store ? Store->ReadInteger(name, defaultValue) : defaultValue;
    }

private:
    IXMLIni *Store;
};

} // namespace

void TMainForm::LoadDesktop()
{
    const TStoredDesktop stored(Settings());
    Navigation->OpenFolder(stored.Text(QStringLiteral("Path"), DefaultFolder()));
    // A style the program never writes counts as the default, the folder tree.
    SetNavigationType(stored.Number(QStringLiteral("NavigationType"), 1) == 0 ? 0 : 1);
    Navigation->History().ClearBack();
    int mode = pgMode->currentIndex();
    try {
        mode = stored.Number(QStringLiteral("Mode"), ModeAdjust);
    } catch (...) {
        // an unreadable mode leaves the page as it is
    }
    ApplyMode(mode);
    const QString scheme = stored.Text(QStringLiteral("ColorScheme"), QString());
    for (QAction *item : miColorScheme->actions())
        if (item->text().compare(scheme, Qt::CaseInsensitive) == 0) {
            SelectColorScheme(item);
            break;
        }
}

void TMainForm::SaveDesktop()
{
    IXMLIni *store = Settings();
    if (!store || !store->OpenKey(DesktopKey, true, -1))
        return;
    store->WriteString(QStringLiteral("Path"), Navigation->CurrentFolderPath());
    store->WriteInteger(QStringLiteral("NavigationType"), Navigation->NavigationType());
    store->WriteInteger(QStringLiteral("Mode"), pgMode->currentIndex());
    for (const QAction *item : miColorScheme->actions())
        if (item->isChecked()) {
            store->WriteString(QStringLiteral("ColorScheme"), item->text());
            break;
        }
}
