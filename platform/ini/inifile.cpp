#include "platform/ini/inifile.h"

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

// The file's bytes: empty when there is no file, nothing when it is there but
// cannot be read.
std::optional<QByteArray> readBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (QFileInfo::exists(path))
            return std::nullopt;
        return QByteArray();
    }
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return bytes;
}

}  // namespace

IniFile::IniFile(QString path) : path_(std::move(path)) {}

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
    const WriteLock lock(path_);
    if (!lock.locked())
        return false;
    // A file that cannot be read now must not be replaced by one with only the change.
    const std::optional<QByteArray> current = readBytes(path_);
    if (!current)
        return false;
    const QByteArray& before = *current;
    IniDocument document = IniDocument::parse(before);
    change(document);
    const QByteArray after = document.serialize();
    if (after == before && QFileInfo::exists(path_))
        return true;
    return writeWholeFile(path_, after, true);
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
