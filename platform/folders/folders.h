#pragma once

#include <QString>

namespace platform {

// Folders end with "/".

// The folder of the running program file.
QString programFolder();

// The user's documents folder.
QString documentsFolder();

// The user's private folder for temporary files: "$XDG_RUNTIME_DIR/vostrel" when
// that runtime folder exists, else userTempFolder(). Created with mode 0700 on
// first use; refused (empty result) when it exists but is no folder of ours or
// others can reach it, because guessable names in a shared folder are unsafe.
QString privateTempFolder();

// "/tmp/vostrel-<uid>", private as above: the same for every program of the user,
// whatever environment it was started with.
QString userTempFolder();

// The folder (made private as above when missing), or empty when it cannot be had.
QString privateFolder(const QString& path);

enum class MoveResult {
    Moved,
    TargetExists,  // nothing changed: another file already holds the new name
    Failed,
};

// Gives a file a new path in its folder in one step, never over an existing file:
// a reader sees either no file or the whole file under the new name.
MoveResult moveFileWithoutReplacing(const QString& from, const QString& to);

}  // namespace platform
