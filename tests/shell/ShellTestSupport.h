/*
 * Helpers for the shell tests: waiting until the model has read a folder, and listing a folder's
 * row names in model order.
 */
#pragma once

#include "ShellNamespaceModel.h"
#include "TestPictures.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

// Waits until the model's file-system thread has read the folder.
inline void WaitForFolder(TShellNamespaceModel &model, const QString &path, const QModelIndex &folder)
{
    // Created before fetchMore so a quick load isn't missed; signals for other paths are skipped,
    // and the wait fails after 10 s without one.
    QSignalSpy loaded(&model, &TShellNamespaceModel::FolderLoaded);
    if (model.canFetchMore(folder))
        model.fetchMore(folder);
    while (!loaded.contains(QVariantList{path}))
        ASSERT_TRUE(loaded.wait(10000)) << "folder not read: " << path.toStdString();
}

inline QStringList RowNames(const TShellNamespaceModel &model, const QModelIndex &folder)
{
    QStringList names;
    for (int row = 0; row < model.rowCount(folder); ++row)
        names << model.index(row, 0, folder).data().toString();
    return names;
}
