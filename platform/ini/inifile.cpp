#include "platform/ini/inifile.h"

#include "platform/dialogs/dialogs.h"
#include "platform/folders/folders.h"

#include <QFile>
#include <QFileInfo>

#include <optional>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace platform {

namespace {

// An open descriptor with an exclusive lock on it; -1 when either failed.
int lockedDescriptor(const QString& path, int flags)
{
    const int descriptor = ::open(QFile::encodeName(path).constData(), flags, 0600);
    if (descriptor >= 0 && ::flock(descriptor, LOCK_EX) != 0) {
        ::close(descriptor);
        return -1;
    }
    return descriptor;
}

// Holds the exclusive write lock of a settings file for as long as it lives. The
// file's folder is locked, not the file, because every write replaces the file by a
// new one. Some network file systems refuse to lock a folder; there a lock file
// beside the settings file stands in for it.
class WriteLock {
public:
    explicit WriteLock(const QString& path)
        : descriptor_(lockedDescriptor(QFileInfo(path).absolutePath(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
    {
        if (descriptor_ < 0)
            descriptor_ = lockedDescriptor(path + QStringLiteral(".lock"), O_RDWR | O_CREAT | O_CLOEXEC);
    }
    ~WriteLock()
    {
        if (descriptor_ >= 0)
            ::close(descriptor_);
    }
    WriteLock(const WriteLock&) = delete;
    WriteLock& operator=(const WriteLock&) = delete;

    bool locked() const { return descriptor_ >= 0; }

private:
    int descriptor_;
};

// The file's bytes: empty when there is no file, nothing (and why) when it is there
// but cannot be read.
std::optional<QByteArray> readBytes(const QString& path, QString* reason = nullptr)
{
    QFile file(path);
    const auto unreadable = [&file, reason]() -> std::optional<QByteArray> {
        if (reason)
            *reason = file.errorString();
        return std::nullopt;
    };
    if (!file.open(QIODevice::ReadOnly)) {
        if (QFileInfo::exists(path))
            return unreadable();
        return QByteArray();
    }
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return unreadable();
    return bytes;
}

}  // namespace

IniFile::IniFile(QString path, WriteFailures failures) : path_(std::move(path)), failures_(failures) {}

IniDocument IniFile::read() const
{
    return IniDocument::parse(readBytes(path_).value_or(QByteArray()));
}

QString IniFile::readString(const QString& section, const QString& key, const QString& defaultValue) const
{
    return read().readString(section, key, defaultValue);
}

int IniFile::readInteger(const QString& section, const QString& key, int defaultValue) const
{
    return read().readInteger(section, key, defaultValue);
}

bool IniFile::readBool(const QString& section, const QString& key, bool defaultValue) const
{
    return read().readBool(section, key, defaultValue);
}

QStringList IniFile::sections() const
{
    return read().sections();
}

QStringList IniFile::keys(const QString& section) const
{
    return read().keys(section);
}

bool IniFile::update(const std::function<void(IniDocument&)>& change)
{
    failureReason_ = changeUnderLock(change);
    if (failureReason_.isEmpty())
        return true;
    // Told once the lock is let go: the other program's settings wait for no answer.
    if (failures_ == WriteFailures::Told)
        tellUnwrittenSettings(path_, failureReason_);
    return false;
}

QString IniFile::changeUnderLock(const std::function<void(IniDocument&)>& change) const
{
    const WriteLock lock(path_);
    if (!lock.locked())
        return qt_error_string();
    // A file that cannot be read now must not be replaced by one with only the change.
    QString reason;
    const std::optional<QByteArray> current = readBytes(path_, &reason);
    if (!current)
        return reason;
    const QByteArray& before = *current;
    IniDocument document = IniDocument::parse(before);
    change(document);
    const QByteArray after = document.serialize();
    if (after == before && QFileInfo::exists(path_))
        return {};
    if (!writeWholeFile(path_, after, true, &reason))
        return reason;
    return {};
}

void tellUnwrittenSettings(const QString& path, const QString& reason)
{
    // A full disk fails every change alike, and every clip: one message says so.
    showErrorUnlessOpen(reason, cannotCreateFileText(path, reason));
}

bool IniFile::writeString(const QString& section, const QString& key, const QString& value)
{
    return update([&](IniDocument& document) { document.setValue(section, key, value); });
}

bool IniFile::writeInteger(const QString& section, const QString& key, int value)
{
    return update([&](IniDocument& document) { document.setInteger(section, key, value); });
}

bool IniFile::writeBool(const QString& section, const QString& key, bool value)
{
    return update([&](IniDocument& document) { document.setBool(section, key, value); });
}

bool IniFile::removeKey(const QString& section, const QString& key)
{
    return update([&](IniDocument& document) { document.removeKey(section, key); });
}

bool IniFile::eraseSection(const QString& section)
{
    return update([&](IniDocument& document) { document.eraseSection(section); });
}

}  // namespace platform
