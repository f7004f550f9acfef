#pragma once

#include "history-browser/textscripts.h"

#include "platform/sharedmemory/sharedmemory.h"

#include <QByteArray>
#include <QObject>
#include <QProcess>

// One run of a program script: the text goes into the shared memory, the script is
// started hidden, without arguments, and what it writes to standard output and
// standard error is collected until it ends. The window goes on meanwhile; the end
// comes as finished(). The shared memory exists only while the script runs.
class ProgramScriptRun : public QObject {
    Q_OBJECT
public:
    explicit ProgramScriptRun(QObject* parent = nullptr);
    ~ProgramScriptRun() override;

    // False when the shared memory cannot be had (memoryFailure() tells why); nothing
    // runs then. A script that cannot be started still ends with finished().
    bool start(const QString& scriptPath, const QString& input);
    QString memoryFailure() const { return memoryFailure_; }
    bool isRunning() const { return process_ != nullptr; }

signals:
    void finished(const TextScripts::RunOutcome& outcome);

private:
    // Ends the script without waiting for its answer; finished() does not come.
    void abandon();
    void collectOutput();
    void processFinished(int exitCode, QProcess::ExitStatus status);
    void processFailed(QProcess::ProcessError error);
    void end(TextScripts::RunOutcome outcome);

    platform::SharedMemory memory_;
    QProcess* process_ = nullptr;
    QByteArray output_;
    QString memoryFailure_;
    bool tooMuchOutput_ = false;
};
