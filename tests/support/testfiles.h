#pragma once

// Whole files in tests.

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <sys/stat.h>
#include <utime.h>

// The bytes of a file; empty when it cannot be read.
inline QByteArray readTestFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Writes a file, making its folders first; false when it could not be written.
inline bool writeTestFile(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// Makes a FIFO, making its folders first: opening it for reading waits for a writer,
// and none ever comes. False when it could not be made.
inline bool makeTestFifo(const QString& path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
}

// Makes a link to a file without end, making its folders first: reading it never stops
// giving bytes. False when it could not be made.
inline bool makeEndlessTestFile(const QString& path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    return QFile::link(QStringLiteral("/dev/zero"), path);
}

// A FIFO and a link to a file without end in the folder, under these names: odd
// files among clips. Their paths, or none when they could not be made.
inline QStringList makeOddTestFiles(const QString& folder, const QString& fifoName, const QString& endlessName)
{
    const QString fifo = QDir(folder).filePath(fifoName);
    const QString endless = QDir(folder).filePath(endlessName);
    if (!makeTestFifo(fifo) || !makeEndlessTestFile(endless))
        return {};
    return {fifo, endless};
}

// Writes a program (a script with its "#!" line) that its owner may run; false when
// it could not be written.
inline bool writeTestProgram(const QString& path, const QByteArray& content)
{
    return writeTestFile(path, content)
           && QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// Dates a file or folder: it was last modified (and read) at that time; false when
// the time could not be set.
inline bool setModificationTime(const QString& path, const QDateTime& time)
{
    const qint64 seconds = time.toSecsSinceEpoch();
    const struct utimbuf times{seconds, seconds};
    return ::utime(QFile::encodeName(path).constData(), &times) == 0;
}

// The mode bits of a file or folder (permissions, set-id and sticky bits); all bits
// set when it cannot be looked at.
inline mode_t fileModeOf(const QString& path)
{
    struct stat info{};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 07777 : mode_t(-1);
}

// Makes the history folder of a data folder a link to the folder real, which holds
// the three clip folders, each open to all to read (mode 0755), as a user may keep a
// history elsewhere. The folders behind the link, real first; empty when they could
// not be made.
inline QStringList makeLinkedHistory(const QString& dataFolder, const QString& real)
{
    const QStringList folders{real, real + "/textclips", real + "/imageclips", real + "/fileclips"};
    for (const QString& folder : folders) {
        if (!QDir().mkpath(folder) || ::chmod(QFile::encodeName(folder).constData(), 0755) != 0)
            return {};
    }
    QDir(dataFolder + "history").removeRecursively();
    return QFile::link(real, dataFolder + "history") ? folders : QStringList();
}
