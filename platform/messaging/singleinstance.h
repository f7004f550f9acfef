#pragma once

#include <QByteArray>
#include <QFile>
#include <QObject>
#include <QString>

namespace platform {

class MessageServer;

// One running instance per program file and X display. The first start becomes the
// primary instance; a later start from the same file on the same display tells the
// primary and is not primary itself, so it ends without acting on anything. The file
// is known by its canonical path, letter case included; a copy in another folder, or
// a start on another display, is an instance of its own.
//
// The primary is the holder of a lock the system releases when a process ends, so
// two starts at the same moment leave exactly one primary, and a crashed primary
// leaves nothing behind that would stop the next start. The lock lives in the user's
// own temporary folder, so starts with different environments meet there too.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    // The instance of the running program's file.
    explicit SingleInstance(QObject* parent = nullptr);
    explicit SingleInstance(const QString& programFile, QObject* parent = nullptr);
    ~SingleInstance() override;

    bool isPrimary() const { return primary_; }
    // The primary's lock file, empty in any other instance.
    QString lockFile() const { return lockFile_ >= 0 ? QFile::decodeName(lockPath_) : QString(); }

signals:
    // In the primary: another start of the same file handed over and is ending.
    void instanceCreated(qint64 processId);

private:
    void becomePrimary(const QString& socketPath);

    bool primary_ = true;
    QByteArray lockPath_;
    int lockFile_ = -1;
    MessageServer* server_ = nullptr;
};

}  // namespace platform
