#pragma once

#include <QString>

namespace platform {

// Folders end with "/".

// The folder of the running program file.
QString programFolder();

// The user's documents folder.
QString documentsFolder();

// The user's private folder for temporary files: "$XDG_RUNTIME_DIR/vostrel" when
// that runtime folder exists, else "/tmp/vostrel-<uid>". Created with mode 0700 on
// first use; refused (empty result) when it exists but is no folder of ours or
// others can reach it, because guessable names in a shared folder are unsafe.
QString privateTempFolder();

}  // namespace platform
