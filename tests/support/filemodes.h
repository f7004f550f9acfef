#pragma once

// File modes bind every process but one with the right to pass them, as root has,
// and CI runs the tests as root. A test of what a file or folder that may not be
// read or written does runs itself again, when it has that right, in a child process
// without it; where the machine allows no way to drop it, the test says so and skips.

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>

// Whether this process reads a file whose mode lets nobody read it.
inline bool passesFileModes()
{
    QTemporaryDir folder;
    QFile file(folder.filePath("closed"));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.close();
    file.setPermissions({});
    return file.open(QIODevice::ReadOnly);
}

// Runs the test that calls it again, in a child process that file modes bind, and
// takes the child's outcome as its own; call it and return when passesFileModes().
inline void runBoundByFileModes()
{
    // The mark of the child, which must not try again when it still passes them.
    constexpr char childMark[] = "VOSTREL_BOUND_BY_FILE_MODES";
    if (qEnvironmentVariableIsSet(childMark)) {
        GTEST_SKIP() << "still passes file modes";
        return;
    }
    const testing::TestInfo* const test = testing::UnitTest::GetInstance()->current_test_info();
    const QString name = QStringLiteral("%1.%2").arg(test->test_suite_name(), test->name());
    // Root without any capability, or root as another user of a user namespace of its own.
    const QList<QStringList> ways{
        {QStringLiteral("setpriv"), QStringLiteral("--inh-caps=-all"), QStringLiteral("--bounding-set=-all"),
         QStringLiteral("--")},
        {QStringLiteral("unshare"), QStringLiteral("--map-user=65534"), QStringLiteral("--map-group=65534"),
         QStringLiteral("--")},
    };
    QStringList tried;
    for (const QStringList& way : ways) {
        QProcess child;
        child.setProcessChannelMode(QProcess::MergedChannels);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(childMark), QStringLiteral("1"));
        child.setProcessEnvironment(environment);
        child.start(way.first(), way.mid(1) + QStringList{QCoreApplication::applicationFilePath(),
                                                          QStringLiteral("--gtest_filter=") + name});
        if (!child.waitForFinished(120000)) {
            child.kill();
            child.waitForFinished();
        }
        const QString output = QString::fromLocal8Bit(child.readAll());
        if (!output.contains(QStringLiteral("[ RUN      ] ") + name) || output.contains(QLatin1String("[  SKIPPED ]"))) {
            const QString why = child.error() == QProcess::FailedToStart ? child.errorString()
                                                                         : output.trimmed().section(u'\n', 0, 0);
            tried.append(way.first() + QStringLiteral(": ") + why);
            continue;
        }
        if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0
            || !output.contains(QLatin1String("[  PASSED  ] 1 test"))) {
            ADD_FAILURE() << "run again by " << way.first().toStdString() << " without the right to pass file modes:\n"
                          << output.toStdString();
            return;
        }
        std::printf("note: ran again by %s without the right to pass file modes, and passed\n",
                    qPrintable(way.first()));
        return;
    }
    GTEST_SKIP() << "NOTE: this test needs a process that file modes bind, and this one may pass them (root); no way "
                    "to drop that right worked here, so what it checks was not checked (tried "
                 << tried.join(QStringLiteral("; ")).toStdString() << ")";
}
