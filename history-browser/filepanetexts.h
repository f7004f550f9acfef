#pragma once

#include <QString>
#include <QStringList>

// What the file pane of a file clip tells about its paths, and the rules for the
// paths of a new clip made from a shown one. Paths are the user's own files at
// their own places; none of these routines touches them except PathExists.
namespace FilePaneTexts {

// The folder part of a path with its trailing "/"; empty for a bare name.
QString FolderPart(const QString& path);
// Whether all paths have the same folder part, compared without regard to case.
bool InOneFolder(const QStringList& paths);

// " 3 files in 2 directories": the number of paths and of their distinct folders.
QString Summary(const QStringList& paths);
// " from one directory: /data/" for one distinct folder of the selected paths,
// " from different directories" for more, nothing for none.
QString SelectionFolderText(const QStringList& selected);
// " 2 files selected": the start of the selection's text, to which the sum comes.
QString SelectionCountText(int count);
// The whole selection's text once the sizes have been summed.
QString SelectionText(const QStringList& selected, qint64 totalSize);

// " 1 File-Objects not existing anymore!"
QString MissingFilesText(int count);
inline const QString MissingFileText = QStringLiteral("This File-Object does not exist anymore!");
// None of so many paths to be shown in the file manager exists: the one is
// MissingFileText.
QString NoneExistsText(qsizetype count);
// The folder of the paths to be shown in the file manager is gone.
QString MissingFolderText(const QString& folder);
inline const QString OriginalFilesWarning = QStringLiteral(
    "<FONT color=\"#FF0080\">The files in the File List on the right side are the ORIGINAL FILES ON THEIR ORIGINAL "
    "LOCATION - be careful!</FONT>");

// Tells which paths a new clip left out because a clip file cannot hold them, each
// shown on one line.
QString LeftOutPathsText(const QStringList& leftOut);

// Whether the path names an existing file or folder.
bool PathExists(const QString& path);
// The existing ones of the paths, in their order.
QStringList ExistingPaths(const QStringList& paths);

// The added paths that a clip of the existing lines does not hold yet, in their
// order: each is compared with every whole line, with regard to case. Paths that
// are empty or only blanks name no file and are left out.
QStringList PathsToAdd(const QStringList& existingLines, const QStringList& added);

// The paths without the removed ones: each removed path takes out one line that
// is equal to it, the first, so that a path listed twice and removed once stays.
QStringList PathsLeftAfterRemoving(const QStringList& paths, const QStringList& removed);

}  // namespace FilePaneTexts
