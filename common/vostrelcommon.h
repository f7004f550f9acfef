#pragma once

#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <stdexcept>

namespace platform {
struct OpenerFailure;
}

// Plain routines that all three programs share: where the programs and their data
// live, the settings file name, a wait that keeps the user interface alive, file
// versions, running programs, file-list statistics, sizes as text, random strings.
namespace VostrelCommon {

// The system's message for a file that cannot be opened: the path and why.
QString FileOpenErrorText(const QString& path, const QString& reason);
// The message for a file that was to be shown by another program and cannot be.
QString CannotOpenTheFileText(const QString& path);
// The same for a file that the desktop's opener did not open: no program for its
// kind (named by its extension) is set up, or there is no opener at all; else the
// opener and how it failed.
QString FileNotOpenedText(const QString& path, const platform::OpenerFailure& failure);
// The same for a web or mail address, whose kind is its scheme.
QString AddressNotOpenedText(const QString& address, const platform::OpenerFailure& failure);

// Raised when a file cannot be read.
class FileIoError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
    // The error of a file that cannot be opened, with FileOpenErrorText.
    static FileIoError CannotOpen(const QString& path, const QString& reason)
    {
        return FileIoError(FileOpenErrorText(path, reason).toStdString());
    }
};

// Set by IniPath.
inline QString IniFileName;
// The results of the most recent FileListStatistics.
inline QString Summary;
inline QString SizeText;
inline qint32 TotalFileCount = 0;
inline qint64 TotalSize = 0;

// The file that marks an installed copy: its data then lives in the documents folder.
inline const QString InstalledMarkerFileName = QStringLiteral("{72A67C62-779A-4E64-B442-4B274B928908}");
inline const QString RandomAlphabet = QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");

// Waits while the event loop keeps running; ends early when the program terminates.
void Delay(int milliseconds);

// "major.minor.release.build" of a program file (blank: the running program), or
// "V. Error" when the file carries no version.
QString FileVersionText(const QString& fileName);

QString IniPath(const QString& dataFolder);
QString ExeDir();
QString DataDir(const QString& programFolder);

// Whether one of our program's partners runs a program of that name: the same
// user's, on the same display, from the same program folder, and alive. Names are
// the system's ("Orbek.exe"), compared without regard to case.
bool IsProcessRunning(const QString& exeName);
// The file names of the system's three programs, as they lie in the program folder.
QStringList OurProgramFileNames();

// One of our programs that ends with an error this soon after its start could not
// start: it never came up.
inline constexpr int StartFailureWindowMs = 5000;

// Starts one of our programs detached, as a program of the desktop. When it cannot be
// started, or ends with an error at once (within StartFailureWindowMs), failed hears
// why in the system's words, on the application's thread.
void StartOurProgram(const QString& program, const QStringList& arguments,
                     std::function<void(const QString& why)> failed);

// What a list of files and folders holds: its summary such as 3 Items (1 Folders,
// 2 Files), the number of files it covers (a folder's files with those of its
// subfolders) and their total size in bytes.
struct FileListCount {
    QString summary;
    qint32 fileCount = 0;
    qint64 totalSize = 0;
};

// The base name of a file clip from the most recent FileListStatistics.
QString FilesClipName();
// The base name of a file clip of the counted list.
QString FilesClipName(const FileListCount& counted);
qint64 FileSize64(const QString& path);
QString RandomString(int count, const QString& alphabet);

// Of the first maxLines lines of a text file, those holding one of the (ASCII)
// markers, as their bytes stand, without their line ends: a line in a single-byte
// code page is written back unchanged. Throws FileIoError when the file cannot be
// read or is no regular file.
void ReadMatchingLines(const QString& fileName, QList<QByteArray>& lines, int maxLines, const QStringList& markers);

void FileListStatistics(const QStringList& paths, qint32& count);
// FileListStatistics without its results kept and without pumping messages, for a
// worker thread; a count that was cancelled is incomplete.
FileListCount CountFileList(const QStringList& paths, const std::atomic_bool& cancelled);
QString FormatSize(qint64 bytes);

}  // namespace VostrelCommon
