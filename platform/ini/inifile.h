#pragma once

#include "platform/ini/inidocument.h"

#include <QString>

#include <functional>

namespace platform {

// What becomes of a change that does not reach the settings file.
enum class WriteFailures {
    Silent,
    // Told as a clip that cannot be written is ("Cannot create file ..." with the
    // system's reason), once while a message of that cause is open: a change the user
    // made is never lost without a word.
    Told,
};

// A settings file on disk, never held open. Two programs write one file, so every
// change is a read-modify-write under an exclusive lock of the file's folder (or,
// where the folder cannot be locked, of the lock file "<file>.lock" beside it), and
// the new text replaces the file in one atomic rename: no write of another program
// is lost and no reader ever sees half a file.
class IniFile {
public:
    // The file is readable and writable by its owner alone, whoever created it and
    // whatever the umask: settings name programs that the other programs start, and
    // may hold a password.
    explicit IniFile(QString path, WriteFailures failures = WriteFailures::Silent);

    const QString& path() const { return path_; }

    // The whole file as it is now; a missing or unreadable file reads as empty.
    IniDocument read() const;

    QString readString(const QString& section, const QString& key, const QString& defaultValue) const;
    int readInteger(const QString& section, const QString& key, int defaultValue) const;
    bool readBool(const QString& section, const QString& key, bool defaultValue) const;
    QStringList sections() const;
    QStringList keys(const QString& section) const;

    bool writeString(const QString& section, const QString& key, const QString& value);
    bool writeInteger(const QString& section, const QString& key, int value);
    bool writeBool(const QString& section, const QString& key, bool value);
    bool removeKey(const QString& section, const QString& key);
    bool eraseSection(const QString& section);

    // Applies a change to the file's current content under the lock; false when the
    // file could not be written, or is there but could not be read (then it is left
    // as it is).
    bool update(const std::function<void(IniDocument&)>& change);

    // Why the last change did not reach the file, the system's reason; empty when it
    // did.
    const QString& failureReason() const { return failureReason_; }

private:
    // The system's reason when the change did not reach the file; empty when it did.
    QString changeUnderLock(const std::function<void(IniDocument&)>& change) const;

    QString path_;
    WriteFailures failures_;
    QString failureReason_;
};

// Tells that a change did not reach the settings file, as WriteFailures::Told does:
// for a change written on another thread, once its failure is back.
void tellUnwrittenSettings(const QString& path, const QString& reason);

}  // namespace platform
