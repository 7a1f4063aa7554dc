#pragma once

#include <QByteArray>
#include <QList>
#include <QStringList>

// Runs the program: checks the picture codecs, makes the data module, then the main window,
// shows it maximised and runs the message loop; when the window has closed, destroys the window,
// then the data module, which writes the settings file. Answers the loop's exit code.
int ExecuteApplication();

// What the program lacks of the LZW codecs it relies on, given the formats the image readers and
// writers offer: GIF pictures read, TIFF pictures read and written (LZW is the TIFF writer's
// default compression). GIF pictures are written by a codec built into the program. One message
// per missing codec; none when all are there.
QStringList MissingLzwCodecs(const QList<QByteArray> &readable, const QList<QByteArray> &writable);
