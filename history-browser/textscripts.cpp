/*
 * Decides which files are text scripts and how the Scripts menu shows them, prepares a script's
 * input, and turns a run's outcome into messages. ScriptFiles sorts the folder into kinds with
 * KindOf, and MenuItems turns those files into entries with captions and images. FillSharedText
 * and DecodeOutput are the two ends of a program script's exchange.
 */
#include "history-browser/textscripts.h"

#include "platform/codepage/codepage.h"

#include <QCoreApplication>
#include <QDir>

#include <algorithm>
#include <cstring>

#include <unistd.h>

namespace TextScripts {

namespace {

// The most of a failing script's output that a message shows.
constexpr qsizetype ShownOutputCharacters = 2000;

bool HasExtension(const QString& fileName, const QString& extension)
{
    return fileName.endsWith(extension, Qt::CaseInsensitive);
}

QString ShownOutput(const QString& output)
{
    // Output over 2000 characters keeps its first 2000, followed by a line break and an ellipsis.
    if (output.size() <= ShownOutputCharacters)
        return output;
    return output.left(ShownOutputCharacters) + QStringLiteral("\r\n...");
}

}  // namespace

ScriptKind KindOf(const QString& fileName)
{
    // Only the ending counts, in any case, so Notes.SH is a batch script, and a name with neither
    // ending is taken as a program.
    if (HasExtension(fileName, BatchExtension))
        return ScriptKind::Batch;
    if (HasExtension(fileName, VBScriptExtension))
        return ScriptKind::VBScript;
    return ScriptKind::Program;
}

int ImageIndexOf(ScriptKind kind)
{
    switch (kind) {
    case ScriptKind::Batch: return BatchScriptImage;
    case ScriptKind::VBScript: return VBScriptImage;
    case ScriptKind::Program: break;
    }
    return ProgramScriptImage;
}

QString Caption(const QString& fileName)
{
    const qsizetype dot = fileName.lastIndexOf(u'.');
    // A dot at position 0 is not taken as an extension. For example, TextScript_Sort_lines.sh
    // becomes "Sort lines".
    QString caption = dot > 0 ? fileName.left(dot) : fileName;
    if (caption.startsWith(NamePrefix))
        caption.remove(0, NamePrefix.size());
    return caption.replace(u'_', u' ');
}

QFileInfoList ScriptFiles(const QString& scriptsFolder)
{
    const QDir folder(scriptsFolder);
    // The empty check matters because a QDir on an empty path refers to the current folder.
    if (scriptsFolder.isEmpty() || !folder.exists())
        return {};
    // The name mask of the listing ignores case.
    const QFileInfoList candidates =
        folder.entryInfoList({NamePrefix + u'*'}, QDir::Files | QDir::Hidden | QDir::System,
                             QDir::Name | QDir::IgnoreCase);
    QFileInfoList programs;
    QFileInfoList batches;
    QFileInfoList vbscripts;
    for (const QFileInfo& file : candidates) {
        switch (KindOf(file.fileName())) {
        case ScriptKind::Batch: batches.append(file); break;
        case ScriptKind::VBScript: vbscripts.append(file); break;
        case ScriptKind::Program:
            // Only program scripts must be executable to be listed, and batch and VBScript files
            // are listed without that test.
            if (file.isExecutable())
                programs.append(file);
            break;
        }
    }
    return programs + batches + vbscripts;
}

QList<ScriptItem> MenuItems(const QFileInfoList& scriptFiles)
{
    QList<ScriptItem> items;
    for (const QFileInfo& file : scriptFiles) {
        const ScriptKind kind = KindOf(file.fileName());
        // Prepending reverses the order, so files P1, P2, B1 give the menu B1, P2, P1.
        items.prepend({file.absoluteFilePath(), Caption(file.fileName()), kind, ImageIndexOf(kind), file.fileName()});
    }
    return items;
}

QString ProgramInput(bool hasSelection, const QString& selectedText, const QString& wholeText)
{
    return (hasSelection ? selectedText : wholeText).trimmed();
}

QString FileInput(bool hasSelection, const QString& selectedText, const QString& wholeText)
{
    return hasSelection ? selectedText : wholeText.trimmed();
}

void FillSharedText(void* block, const QString& text, qsizetype maximumCharacters)
{
    const qsizetype count = std::min(text.size(), maximumCharacters);
    auto* units = static_cast<char16_t*>(block);
    // With the default limit, the text takes at most 99,999,999 code units plus the terminator,
    // which is 200,000,000 bytes, exactly SharedMemorySize. A longer text is cut to that limit.
    std::memcpy(units, text.utf16(), size_t(count) * sizeof(char16_t));
    units[count] = 0;
}

QString DecodeOutput(const QByteArray& bytes)
{
    return platform::decodeAnsi(bytes).trimmed();
}

QString FailureMessage(const QString& scriptFileName, const RunOutcome& outcome)
{
    using Kind = RunOutcome::Kind;
    QString reason;
    switch (outcome.kind) {
    case Kind::Finished:
        // A run that finished well has no message, so callers can test for an empty string.
        return {};
    case Kind::FailedToStart:
        // A script that never started wrote nothing, so this message shows the start error instead
        // of output.
        return QStringLiteral("The Text Script \"%1\" could not be started:\r\n\r\n%2\r\n\r\nThe text was not changed.")
            .arg(scriptFileName, outcome.error);
    case Kind::Crashed:
        reason = QStringLiteral("crashed");
        break;
    case Kind::ExitCode:
        reason = QStringLiteral("ended with the error code %1").arg(outcome.exitCode);
        break;
    case Kind::TooMuchOutput:
        reason = QStringLiteral("wrote more output than can be taken and was stopped");
        break;
    }
    QString message =
        QStringLiteral("The Text Script \"%1\" %2. The text was not changed.").arg(scriptFileName, reason);
    if (outcome.output.isEmpty())
        message += QStringLiteral("\r\n\r\nThe script wrote nothing.");
    else
        message += QStringLiteral("\r\n\r\nThe script wrote:\r\n\r\n") + ShownOutput(outcome.output);
    return message;
}

QString SharedMemoryName()
{
    // User id and process id separate users and browser runs; for example, uid 1000 and pid 4242
    // give TextMemMapFile-1000-4242.
    return QStringLiteral("TextMemMapFile-%1-%2").arg(::getuid()).arg(QCoreApplication::applicationPid());
}

QString SharedMemoryMessage(const QString& scriptFileName, const QString& memoryName, const QString& reason)
{
    return QStringLiteral("The Text Script \"%1\" was not run: the shared memory \"%2\" for its text could not be "
                          "created (%3).\r\n\r\nThe text was not changed.")
        .arg(scriptFileName, memoryName, reason);
}

QString DiscardedMessage(const QString& scriptFileName)
{
    return QStringLiteral("Another Text Clip was shown while the Text Script \"%1\" ran: its output was discarded and "
                          "no text was changed.")
        .arg(scriptFileName);
}

}  // namespace TextScripts
