#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

// The pieces of the send-to actions that need no window.

inline const QString TextFileFilter = QStringLiteral("Plain Text (*.txt)|*.txt|Rich Text (*.rtf)|*.rtf");
inline const QString PictureFileFilter =
    QStringLiteral("GIF-Bild (*.gif)|*.gif|Portable Network Graphics (*.png)|*.png|Bitmaps (*.bmp)|*.bmp");

// The 1-based index of the filter whose pattern is "*." and the format (without regard
// to case); 1 when none is.
int FilterIndexOfFormat(const QString& filter, const QString& format);
// The pattern of the 1-based filter index, or empty text.
QString FormatOfFilterIndex(const QString& filter, int index);
// "YYYY-MM-DD-HH-NN-SS".
QString TimeStampText(const QDateTime& moment);
// A mail address text: "name <address>" when both are there, else the address.
QString MailAddressText(const QString& name, const QString& address);
// The format a path chosen in a save dialog asks for: its extension ("txt" gives
// "TXT") when "*." and the extension occur in the filter; empty otherwise.
QString FormatOfChosenExtension(const QString& filter, const QString& path);
// A filter as Qt's file dialogs take it: "description;;description".
QString QtFileDialogFilter(const QString& filter);
// The name a save dialog proposes: the name with the extension of the format when the
// filter lists it. The dialog takes whatever follows the last dot as the extension
// and replaces it by its filter's, so "Vostrel (Hello...)" alone would lose its ")".
QString ProposedSaveName(const QString& filter, const QString& name, const QString& format);
// A target folder with a leading "~" ("~" alone or "~/name") standing for the home
// folder, as in a shell; any other folder as it is.
QString ExpandHomeFolder(const QString& folder, const QString& home);

// Copies the files and folders of a file list into a folder: a file under its own
// name (replacing one of that name), a folder with its whole content into a folder
// of its name, a symbolic link as a link to the same place (as a file manager copies
// it: never followed, so no tree is copied twice or without end). The target
// folder's own tree is never copied into itself, and a file is never copied onto
// itself. Returns the paths it could not copy.
QStringList CopyFileListInto(const QStringList& paths, const QString& targetFolder);
// What the user is told about the paths that could not be copied.
QString CopyFailureMessage(const QStringList& failed);
