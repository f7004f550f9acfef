/*
 * Runs one program script asynchronously and turns its end into a single RunOutcome. start sets up
 * the shared memory and the process, and collectOutput gathers the merged output. processFinished
 * or processFailed then hands the result to end, which tears the run down and emits finished.
 * start calls abandon first, so one object holds at most one run.
 */
#include "history-browser/textscriptrun.h"

#include <QProcessEnvironment>

#include <cerrno>
#include <cstring>

ProgramScriptRun::ProgramScriptRun(QObject* parent) : QObject(parent)
{
}

ProgramScriptRun::~ProgramScriptRun()
{
    abandon();
}

bool ProgramScriptRun::start(const QString& scriptPath, const QString& input)
{
    abandon();
    memoryFailure_.clear();
    if (!memory_.create(TextScripts::SharedMemoryName(), TextScripts::SharedMemorySize)) {
        // The reason is the system text for errno as it stands after the failed create, and no
        // process exists yet.
        memoryFailure_ = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    TextScripts::FillSharedText(memory_.data(), input);

    output_.clear();
    tooMuchOutput_ = false;
    process_ = new QProcess(this);
    process_->setProcessChannelMode(QProcess::MergedChannels);
    process_->setInputChannelMode(QProcess::ManagedInputChannel);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(TextScripts::SharedMemoryVariable, memory_.name());
    process_->setProcessEnvironment(environment);
    connect(process_, &QProcess::readyReadStandardOutput, this, &ProgramScriptRun::collectOutput);
    connect(process_, &QProcess::finished, this, &ProgramScriptRun::processFinished);
    // Queued: a start that fails may report it before start() has returned.
    connect(process_, &QProcess::errorOccurred, this, &ProgramScriptRun::processFailed, Qt::QueuedConnection);
    process_->start(scriptPath, {});
    // The script reads nothing from us.
    process_->closeWriteChannel();
    return true;
}

void ProgramScriptRun::abandon()
{
    if (process_) {
        // Disconnecting before kill keeps the killed process's finished signal from reaching
        // processFinished, so no outcome is emitted.
        process_->disconnect(this);
        process_->kill();
        process_->waitForFinished(1000);
        process_->deleteLater();
        process_ = nullptr;
    }
    memory_.release();
}

void ProgramScriptRun::collectOutput()
{
    output_ += process_->readAllStandardOutput();
    // Past the cap, the output is cut to exactly MaximumOutputBytes and the script is killed, and
    // the flag also stops processFinished from doing a final read.
    if (output_.size() > TextScripts::MaximumOutputBytes && !tooMuchOutput_) {
        tooMuchOutput_ = true;
        output_.truncate(TextScripts::MaximumOutputBytes);
        process_->kill();
    }
}

void ProgramScriptRun::processFinished(int exitCode, QProcess::ExitStatus status)
{
    if (!tooMuchOutput_)
        collectOutput();
    TextScripts::RunOutcome outcome;
    outcome.output = TextScripts::DecodeOutput(output_);
    outcome.exitCode = exitCode;
    using Kind = TextScripts::RunOutcome::Kind;
    // The order decides the kind: a script killed for too much output also ends as a crash exit,
    // but it is reported as TooMuchOutput.
    if (tooMuchOutput_)
        outcome.kind = Kind::TooMuchOutput;
    else if (status == QProcess::CrashExit)
        outcome.kind = Kind::Crashed;
    else if (exitCode != 0)
        outcome.kind = Kind::ExitCode;
    end(outcome);
}

void ProgramScriptRun::processFailed(QProcess::ProcessError error)
{
    // The other errors end in finished() as well.
    if (error != QProcess::FailedToStart || !process_)
        return;
    TextScripts::RunOutcome outcome;
    outcome.kind = TextScripts::RunOutcome::Kind::FailedToStart;
    outcome.error = process_->errorString();
    end(outcome);
}

void ProgramScriptRun::end(TextScripts::RunOutcome outcome)
{
    process_->disconnect(this);
    process_->deleteLater();
    process_ = nullptr;
    memory_.release();
    // The signal comes last, after process_ is cleared and the memory released, so a handler sees
    // isRunning() false and may call start again.
    emit finished(outcome);
}
