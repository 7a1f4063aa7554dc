/*
 * Keeps the Back and Forward lists and moves entries between them before asking the navigator to
 * open a folder. Opening a folder calls AddBackEntry back, so the NavigatingBack and
 * NavigatingForward flags tell that call which kind of step is under way.
 */
#include "FolderHistory.h"

#include "ShellNamespace.h"

#include <QFileInfo>

namespace {

// Sets a flag for the length of a history step; the buttons are brought up to date at its end,
// also when opening the folder fails.
class THistoryStep {
public:
    // Sets the flag on creation and clears it on destruction, so the flag drops and the buttons
    // refresh even when OpenFolder throws.
    THistoryStep(bool &flag, IFolderNavigator &navigator) : FFlag(flag), FNavigator(navigator) { FFlag = true; }
    ~THistoryStep()
    {
        FFlag = false;
        FNavigator.UpdateHistoryButtons();
    }
    THistoryStep(const THistoryStep &) = delete;
    THistoryStep &operator=(const THistoryStep &) = delete;

private:
    bool &FFlag;
    IFolderNavigator &FNavigator;
};

} // namespace

void TFolderHistory::AddBackEntry(const QString &path)
{
    // During a Forward step even the folder shown now is recorded, since it is the one being left.
    if (!NavigatingForward && (NavigatingBack || FNavigator.CurrentFolderPath() == path))
        return;
    // A path that is no longer a folder is recorded as "My Computer".
    const QString entry = QFileInfo(path).isDir() ? path : MyComputerCaption;
    // A duplicate is dropped and the existing entry keeps its position.
    if (FBack.contains(entry))
        return;
    FBack.prepend(entry);
    while (FBack.size() > MaxBackEntries)
        FBack.removeLast();
    FNavigator.UpdateHistoryButtons();
}

void TFolderHistory::AddForwardEntry(const QString &path)
{
    if (FForward.contains(path))
        return;
    FForward.prepend(path);
    FNavigator.UpdateHistoryButtons();
}

void TFolderHistory::GoBackTo(int entry)
{
    if (entry < 0 || entry >= FBack.size())
        return;
    AddForwardEntry(FNavigator.CurrentFolderPath());
    // Example: with Back [A,B,C] while showing X, GoBackTo(1) makes Forward [A,X], opens B and
    // leaves Back [C].
    for (int passed = 0; passed < entry; ++passed)
        AddForwardEntry(FBack.takeFirst());
    const QString folder = FBack.takeFirst();
    // The flag is set after the lists move, so the AddBackEntry call that OpenFolder triggers
    // records nothing.
    THistoryStep step(NavigatingBack, FNavigator);
    FNavigator.OpenFolder(folder);
}

void TFolderHistory::GoForwardTo(int entry)
{
    if (entry < 0 || entry >= FForward.size())
        return;
    THistoryStep step(NavigatingForward, FNavigator);
    AddBackEntry(FNavigator.CurrentFolderPath());
    for (int passed = 0; passed < entry; ++passed)
        AddBackEntry(FForward.takeFirst());
    FNavigator.OpenFolder(FForward.takeFirst());
}

void TFolderHistory::ClearBack()
{
    FBack.clear();
    FNavigator.UpdateHistoryButtons();
}
