#include "platform/processes/processes.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <unistd.h>

TEST(Processes, SnapshotHoldsThisProcess)
{
    const auto snapshot = platform::processSnapshot();
    const auto self = std::find_if(snapshot.begin(), snapshot.end(),
                                   [](const auto& entry) { return entry.pid == getpid(); });
    ASSERT_NE(self, snapshot.end());
    EXPECT_EQ(self->executablePath, QCoreApplication::applicationFilePath());
    EXPECT_EQ(self->executableName, QCoreApplication::applicationFilePath().section('/', -1));
}

TEST(Processes, ProgramFileNameDropsOnlyARealExeEnding)
{
    EXPECT_EQ(platform::programFileName("Orbek.exe"), "Orbek");
    EXPECT_EQ(platform::programFileName("pelk.EXE"), "pelk");
    EXPECT_EQ(platform::programFileName("python3.11"), "python3.11");
    EXPECT_EQ(platform::programFileName("notexe"), "notexe");
}

TEST(Processes, StartDetachedPassesArgumentsUnchanged)
{
    QTemporaryDir folder;
    const QString output = folder.filePath("out");
    qint64 pid = 0;
    ASSERT_TRUE(platform::startDetached("/bin/sh", {"-c", "printf %s \"$1\" > \"$2\"", "sh", "a b; $HOME", output}, &pid));
    EXPECT_GT(pid, 0);
    for (int i = 0; i < 100 && !QFile::exists(output); ++i)
        QThread::msleep(20);
    QThread::msleep(50);
    QFile file(output);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "a b; $HOME");
}
