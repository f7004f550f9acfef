#pragma once

// A throwaway desktop: the user's and a shared applications folder with desktop
// entries, and a folder of stand-in programs for their Exec lines.

#include "tests/support/testfiles.h"

#include <QDateTime>
#include <QFile>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

class ApplicationsTree {
public:
    ApplicationsTree()
    {
        QDir().mkpath(userFolder());
        QDir().mkpath(sharedFolder());
        QDir().mkpath(programFolder());
    }

    bool isValid() const { return root_.isValid(); }

    // $XDG_DATA_HOME and $XDG_DATA_DIRS of this desktop.
    QString dataHome() const { return root_.filePath("home"); }
    QString dataDirs() const { return root_.filePath("shared"); }
    QString userFolder() const { return dataHome() + "/applications/"; }
    QString sharedFolder() const { return dataDirs() + "/applications/"; }
    QStringList applicationFolders() const { return {userFolder(), sharedFolder()}; }
    QString programFolder() const { return root_.filePath("bin"); }

    // An executable stand-in program; its path.
    QString addProgram(const QString& name) const
    {
        const QString path = programFolder() + u'/' + name;
        writeTestProgram(path, "#!/bin/sh\nexit 0\n");
        return path;
    }

    // A desktop entry below an applications folder; its path.
    static QString addFile(const QString& applicationsFolder, const QString& relativePath, const QByteArray& content,
                           const QDateTime& modified = {})
    {
        const QString path = applicationsFolder + relativePath;
        writeTestFile(path, content);
        if (modified.isValid())
            setModificationTime(path, modified);
        return path;
    }

    // The text of an application entry.
    static QByteArray entryText(const QString& name, const QString& exec, const QByteArray& moreKeys = {})
    {
        return "[Desktop Entry]\nType=Application\nName=" + name.toUtf8() + "\nExec=" + exec.toUtf8() + "\n"
               + moreKeys;
    }

private:
    QTemporaryDir root_;
};

// Points $XDG_DATA_HOME and $XDG_DATA_DIRS at a throwaway desktop and puts its
// stand-in programs first in $PATH, for the programs a test starts; the variables are
// as they were again when this goes.
class ApplicationsTreeEnvironment {
public:
    ApplicationsTreeEnvironment() = default;
    ApplicationsTreeEnvironment(const ApplicationsTreeEnvironment&) = delete;
    ApplicationsTreeEnvironment& operator=(const ApplicationsTreeEnvironment&) = delete;
    ~ApplicationsTreeEnvironment()
    {
        for (auto variable = saved_.cbegin(); variable != saved_.cend(); ++variable)
            qputenv(variable.key(), variable.value());
    }

    void enter(const ApplicationsTree& tree)
    {
        for (const char* name : {"XDG_DATA_HOME", "XDG_DATA_DIRS", "PATH"})
            saved_.insert(name, qgetenv(name));
        qputenv("XDG_DATA_HOME", tree.dataHome().toLocal8Bit());
        qputenv("XDG_DATA_DIRS", tree.dataDirs().toLocal8Bit());
        qputenv("PATH", tree.programFolder().toLocal8Bit() + ':' + saved_.value("PATH"));
    }

private:
    QMap<QByteArray, QByteArray> saved_;
};
