#pragma once

// The Save As dialog: a file dialog offering the save file types, with a preview of the picture
// and a button for the chosen type's options. It asks before replacing a file.

#include "PictureIO.h"

#include <QDialog>

class QFileDialog;
class QLabel;
class QPushButton;

class TSavePictureDialog : public QDialog {
    Q_OBJECT
public:
    TSavePictureDialog(const QImage &picture, const TPictureParams &params, QWidget *parent = nullptr);

    QFileDialog *FileDialog() const { return Files; }
    QPushButton *OptionsButton() const { return bnOptions; }

    // Fills in the folder and the name of the full path.
    void SetFileName(const QString &path);
    // The selected file type, counted from 1 as SaveFileTypes; 0 selects none.
    void SetFileType(int type);
    int FileType() const;
    // Appended to a name typed without extension, until another type is chosen.
    void SetDefaultExtension(const QString &extension);

    // The name confirmed, once the dialog was accepted.
    QString FileName() const;
    // The parameters the picture is to be written with, as the options left them.
    const TPictureParams &Params() const { return FParams; }

    // Opens the options of the chosen type.
    void OptionsClick();

private:
    QFileDialog *Files;
    QLabel *Preview;
    QPushButton *bnOptions;
    TPictureParams FParams;

    const TPictureFormat *ChosenFormat() const;
    void FileTypeChange();
    void UpdateOptionsButton();
};
