/*
 * Builds the texts the file pane shows about a clip's paths, and filters the path lists of a new
 * clip made from a shown one. Folder counts all come from one helper that puts each path's folder
 * part, case-folded, into a set. Because of that, Summary, InOneFolder and SelectionFolderText
 * agree on what counts as one directory. The selection text is joined from the count text, the
 * formatted size sum and the folder text, in that order. The path routines only filter lists in
 * their given order; they check existence through the platform's file-name test and touch no file.
 */
#include "history-browser/filepanetexts.h"

#include "common/clipfiles.h"
#include "common/clipfiletext.h"
#include "common/vostrelcommon.h"
#include "platform/codepage/codepage.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>

namespace FilePaneTexts {

namespace {

// Case folding makes "/Data/a" and "/data/b" one folder. A bare name adds the empty folder part,
// which counts as a folder too. An empty list gives an empty set.
QSet<QString> DistinctFolders(const QStringList& paths)
{
    QSet<QString> folders;
    for (const QString& path : paths)
        folders.insert(FolderPart(path).toCaseFolded());
    return folders;
}

}  // namespace

QString FolderPart(const QString& path)
{
    // With no slash, lastIndexOf gives -1 and left(0) is empty. For "/data/a.txt" the slash is at
    // 5, so left(6) gives "/data/".
    return path.left(path.lastIndexOf(u'/') + 1);
}

bool InOneFolder(const QStringList& paths)
{
    // An empty list has zero folders, so it is not in one folder.
    return DistinctFolders(paths).size() == 1;
}

QString Summary(const QStringList& paths)
{
    const qsizetype folders = DistinctFolders(paths).size();
    // Example: "/a/x", "/A/y" and "/b/z" give " 3 files in 2 directories". The singular words are
    // used only for exactly one, so an empty list gives " 0 files in 0 directories".
    return u' ' + QString::number(paths.size()) + (paths.size() == 1 ? QStringLiteral(" file") : QStringLiteral(" files"))
           + QStringLiteral(" in ") + QString::number(folders)
           + (folders == 1 ? QStringLiteral(" directory") : QStringLiteral(" directories"));
}

QString SelectionFolderText(const QStringList& selected)
{
    const QSet<QString> folders = DistinctFolders(selected);
    if (folders.isEmpty())
        return {};
    if (folders.size() > 1)
        return QStringLiteral(" from different directories");
    // With one distinct folder, the first path's folder stands for all of them and is shown in
    // that path's own spelling of case.
    return QStringLiteral(" from one directory: ") + ClipFileText::TrimBlanksAndControls(FolderPart(selected.first()));
}

QString SelectionCountText(int count)
{
    return u' ' + QString::number(count) + QStringLiteral(" files selected");
}

QString SelectionText(const QStringList& selected, qint64 totalSize)
{
    return SelectionCountText(int(selected.size())) + QStringLiteral(" (") + VostrelCommon::FormatSize(totalSize)
           + u')' + SelectionFolderText(selected);
}

QString NoneExistsText(qsizetype count)
{
    // Only a count of 1 gets the shared singular text; any other count, zero included, gets the
    // plural.
    return count == 1 ? MissingFileText : QStringLiteral("These File-Objects do not exist anymore!");
}

QString MissingFolderText(const QString& folder)
{
    return QStringLiteral("This directory does not exist anymore:\r\n\r\n") + folder;
}

QString MissingFilesText(int count)
{
    return u' ' + QString::number(count) + QStringLiteral(" File-Objects not existing anymore!");
}

QString LeftOutPathsText(const QStringList& leftOut)
{
    QString text = QStringLiteral(
        "A File-Clip holds one path a line, so these paths with a line break in them were left out of the new "
        "File-Clip:");
    for (const QString& path : leftOut)
        text += QStringLiteral("\r\n") + ClipFiles::SingleLineValue(path);
    return text;
}

bool PathExists(const QString& path)
{
    // An empty path is rejected before the platform is asked.
    return !path.isEmpty() && platform::fileNameExists(path);
}

QStringList ExistingPaths(const QStringList& paths)
{
    QStringList existing;
    for (const QString& path : paths) {
        if (PathExists(path))
            existing.append(path);
    }
    return existing;
}

QStringList PathsToAdd(const QStringList& existingLines, const QStringList& added)
{
    // The set is built once, so each added path is looked up without scanning the lines; the match
    // is exact and case-sensitive. The set is not extended while paths are appended.
    const QSet<QString> held(existingLines.cbegin(), existingLines.cend());
    QStringList result;
    for (const QString& path : added) {
        // The path is trimmed only to test for emptiness; the untrimmed path is what gets
        // appended.
        if (!ClipFileText::TrimBlanksAndControls(path).isEmpty() && !held.contains(path))
            result.append(path);
    }
    return result;
}

QStringList PathsLeftAfterRemoving(const QStringList& paths, const QStringList& removed)
{
    // Each removed path takes out one equal line, the first: in one pass, as a list
    // of thousands of paths would take long to search once for each.
    QHash<QString, int> toRemove;
    for (const QString& path : removed)
        ++toRemove[path];
    QStringList left;
    left.reserve(paths.size());
    for (const QString& path : paths) {
        const auto found = toRemove.find(path);
        // Continuing the example: the first a uses up the count and the second a stays, so the
        // result is b, a. Removed paths not in the list are ignored.
        if (found != toRemove.end() && *found > 0)
            --*found;
        else
            left.append(path);
    }
    return left;
}

}  // namespace FilePaneTexts
