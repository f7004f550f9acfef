#include "platform/ini/inifile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace platform {

namespace {

// Holds an exclusive lock on a folder for as long as it lives. The folder, not the
// file, is locked because every write replaces the file by a new one.
class FolderLock {
public:
    explicit FolderLock(const QString& folder)
        : descriptor_(::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
    {
        if (descriptor_ >= 0 && ::flock(descriptor_, LOCK_EX) != 0) {
            ::close(descriptor_);
            descriptor_ = -1;
        }
    }
    ~FolderLock()
    {
        if (descriptor_ >= 0)
            ::close(descriptor_);
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    bool locked() const { return descriptor_ >= 0; }

private:
    int descriptor_;
};

QByteArray readBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

}  // namespace

IniFile::IniFile(QString path) : path_(std::move(path)) {}

IniDocument IniFile::read() const
{
    return IniDocument::parse(readBytes(path_));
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
    const FolderLock lock(QFileInfo(path_).absolutePath());
    if (!lock.locked())
        return false;
    const QByteArray before = readBytes(path_);
    IniDocument document = IniDocument::parse(before);
    change(document);
    const QByteArray after = document.serialize();
    if (after == before && QFileInfo::exists(path_))
        return true;
    QSaveFile file(path_);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(after);
    return file.commit();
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
