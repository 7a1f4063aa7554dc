#pragma once

// The Back and Forward lists of the navigation pane, kept apart from its widgets. The Back list
// holds the folders left, the most recent first: at most 15, no two alike, and "My Computer"
// for a folder that did not exist when it was left. The Forward list holds the folders a Back
// step passed, the nearest first. Ordinary navigation never touches the Forward list.

#include <QStringList>

// What the history needs of the pane that opens folders.
class IFolderNavigator {
public:
    virtual QString CurrentFolderPath() const = 0;
    // Opens a folder path or "My Computer"; listing it records the folder left (AddBackEntry).
    virtual void OpenFolder(const QString &path) = 0;
    virtual void UpdateHistoryButtons() = 0;

protected:
    ~IFolderNavigator() = default;
};

class TFolderHistory {
public:
    static constexpr int MaxBackEntries = 15;

    explicit TFolderHistory(IFolderNavigator &navigator) : FNavigator(navigator) {}

    const QStringList &Back() const { return FBack; }
    const QStringList &Forward() const { return FForward; }

    // Records the folder left. During a Back step nothing is recorded; otherwise the folder the
    // control shows now is not recorded, except during a Forward step.
    void AddBackEntry(const QString &path);
    void AddForwardEntry(const QString &path);
    // Opens the Back entry at the position, moving the entries in front of it and the folder
    // left to the Forward list.
    void GoBackTo(int entry);
    // Opens the Forward entry at the position, moving the entries in front of it and the
    // folder left to the Back list.
    void GoForwardTo(int entry);
    void ClearBack();

private:
    IFolderNavigator &FNavigator;
    QStringList FBack;
    QStringList FForward;
    bool NavigatingBack = false;
    bool NavigatingForward = false;
};
