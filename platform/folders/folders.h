#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <optional>

class QFile;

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

// How many names in the folder end with one of the suffixes (compared without regard
// to case) but cannot be named from Qt: names that are not valid in the file name
// encoding (UTF-8), which Qt neither lists as they are nor opens. Hidden names are
// not counted.
int unreachableFileNames(const QString& folder, const QStringList& suffixes);

// Creates the folder (its parent must be there) readable by its owner alone, mode
// 0700 whatever the umask; a folder that is there already stays as it is. False
// when no folder is there afterwards.
bool makeOwnerOnlyFolder(const QString& path);

// Takes from everyone but its owner every right to the folder, when this user owns
// it; a folder that cannot be changed (another user's, or on a file system without
// modes) stays as it is, and so do a link and a missing folder.
void restrictFolderToOwner(const QString& path);

// A private folder of this run of the program in a parent folder, for files handed to
// other programs: removed with its files when the run ends. The folders that runs
// which ended without removing theirs left in the parent (a crash, a kill), and the
// files that older versions left there directly, go when the next run makes its own.
// A run holds a mark on its folder while it lives, so that runs side by side keep
// theirs.
class RunFolder {
public:
    explicit RunFolder(const QString& parent);
    ~RunFolder();
    RunFolder(const RunFolder&) = delete;
    RunFolder& operator=(const RunFolder&) = delete;

    // The folder, ending with "/"; empty when it could not be made.
    const QString& path() const { return path_; }

private:
    QString path_;
    int mark_ = -1;
};

enum class MoveResult {
    Moved,
    TargetExists,  // nothing changed: another file already holds the new name
    Failed,
};

// Gives a file a new path in its folder in one step, never over an existing file:
// a reader sees either no file or the whole file under the new name.
MoveResult moveFileWithoutReplacing(const QString& from, const QString& to);

// Puts what was written through the open file on the disk. False on failure, with
// errno telling why.
bool syncFileToDisk(int descriptor);
// Puts the folder's entries on the disk, so that a name just given to a file there
// survives a crash of the system. False on failure, with errno telling why.
bool syncFolderToDisk(const QString& folder);

// Opens a regular file, or a link to one, for reading. Anything else (a FIFO, a
// device, a socket, a folder) is refused before it is opened, and the opening
// itself never waits: a reader neither hangs on a FIFO nor reads a device without
// end. False, with why in the system's words, when the file cannot be opened or is
// no regular file.
bool openRegularFile(QFile& file, const QString& path, QString* reason = nullptr);
// The content of a regular file, opened as openRegularFile does, and never more than
// the size it had when it was opened: a file that grows meanwhile, or one of the
// system's files whose size says nothing of their content, cannot make the reader
// run out of memory. It is read in pieces, so that nothing is set aside for what a
// file only claims to hold. Nothing, with why, when the file cannot be read.
std::optional<QByteArray> readRegularFile(const QString& path, QString* reason = nullptr);

// The start of a regular file: at most maxBytes, read as readRegularFile reads.
struct FileStart {
    QByteArray bytes;
    bool wholeFile = true;  // the bytes are all the file held when it was opened
};
std::optional<FileStart> readRegularFileStart(const QString& path, qint64 maxBytes, QString* reason = nullptr);

// Writes all the bytes to the open file. False on failure, with errno telling why:
// a write that stops short (a disk that fills up on the way) is followed by the one
// that says why.
bool writeToFile(int descriptor, const QByteArray& bytes);

// Marks an open file as being written by this process until the file is closed or
// the process ends, however it ends. False when another process holds the mark, or
// when the file has lost its name meanwhile (a clean-up took it between its
// creation and its mark).
bool markBeingWritten(int descriptor);
// Removes a regular file unless a live process holds its being-written mark; a
// link is never followed. True when the file was removed.
bool removeUnlessBeingWritten(const QString& path);

// Gives the file the bytes as its whole new content in one step: a reader sees the
// old file or the new one, and never a part of the new one, also when the disk fills
// up on the way. An owner-only file is readable and writable by its owner alone.
// False when the file was left as it was, and why in reason when it is given.
bool writeWholeFile(const QString& path, const QByteArray& content, bool ownerOnly = false, QString* reason = nullptr);

// The system's message for a file that cannot be written: Cannot create file "<path>". <reason>
QString cannotCreateFileText(const QString& path, const QString& reason);

// One version of a file: the file itself (its device and inode number), its size and
// the time of its last write, to the nanosecond. A write into the file, or another
// file under its name, makes another version; a new name (a rename) does not.
struct FileVersion {
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = 0;
    qint64 modifiedNanoseconds = 0;

    friend bool operator==(const FileVersion&, const FileVersion&) = default;
};

// The version of the file that the path names, a link followed; nothing when there
// is none.
std::optional<FileVersion> fileVersion(const QString& path);
// The version of an open file.
std::optional<FileVersion> fileVersion(int descriptor);

enum class ReplaceResult {
    Replaced,
    TargetMissing,  // nothing changed: no file holds the name any more
    TargetChanged,  // nothing changed: the file under the name is not the version expected
    Failed,
};

// Puts a file in the place of an existing one in one step: a reader sees either the
// old or the new file, never none and never half of one. The name is never given
// to the file when the old one has gone (deleted by someone else meanwhile), nor,
// when a version is expected, when the file under the name is another version (a
// write of another program meanwhile, or another file that took the name).
ReplaceResult replaceExistingFile(const QString& from, const QString& to,
                                  const std::optional<FileVersion>& expected = std::nullopt);

}  // namespace platform
