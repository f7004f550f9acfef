#pragma once

// A desktop opener of the test's own.

#include "tests/support/testfiles.h"

#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

// While it lives, the xdg-open first on the path: it records what it is asked to open,
// one argument a line, and ends with the exit code given.
class FakeDesktopOpener {
public:
    explicit FakeDesktopOpener(int exitCode = 0) : path_(qgetenv("PATH"))
    {
        EXPECT_TRUE(writeTestProgram(tools_.filePath("xdg-open"),
                                     "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + QFile::encodeName(record())
                                         + "'\nexit " + QByteArray::number(exitCode) + "\n"));
        qputenv("PATH", QFile::encodeName(tools_.path()) + ":" + path_);
    }
    ~FakeDesktopOpener() { qputenv("PATH", path_); }
    FakeDesktopOpener(const FakeDesktopOpener&) = delete;
    FakeDesktopOpener& operator=(const FakeDesktopOpener&) = delete;

    QStringList opened() const
    {
        QStringList arguments;
        for (const QByteArray& line : readTestFile(record()).split('\n')) {
            if (!line.isEmpty())
                arguments.append(QString::fromUtf8(line));
        }
        return arguments;
    }
    // Waits until it was asked to open so many things; false when it was not, or more.
    bool waitForOpened(qsizetype count) const
    {
        return QTest::qWaitFor([&] { return opened().size() >= count; }, 10000) && opened().size() == count;
    }

private:
    QString record() const { return tools_.filePath("opened"); }
    QTemporaryDir tools_;
    QByteArray path_;
};
