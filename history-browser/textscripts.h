#pragma once

#include <QByteArray>
#include <QFileInfoList>
#include <QList>
#include <QString>

// The user's text scripts in the data folder's "scripts/": which files are scripts,
// how the Scripts menu lists them, what a script gets and what its answer means.
// A program script is an executable file; it finds the text in the shared memory
// and answers on its standard output. A batch script (".sh", run with /bin/sh) and
// a Windows Script Host script (".vbs", which cannot run here) get the path of an
// input file and answer by rewriting that file.
namespace TextScripts {

// The menu item's Tag.
enum class ScriptKind { Program = 0, Batch = 1, VBScript = 2 };

// The pictures of the Scripts menu in the main window's button image list.
inline constexpr int ProgramScriptImage = 18;
inline constexpr int BatchScriptImage = 19;
inline constexpr int VBScriptImage = 50;
inline constexpr int AddMoreScriptsImage = 67;

inline const QString NamePrefix = QStringLiteral("TextScript_");
inline const QString BatchExtension = QStringLiteral(".sh");
inline const QString VBScriptExtension = QStringLiteral(".vbs");
inline const QString BatchInterpreter = QStringLiteral("/bin/sh");

// The shared memory of program scripts: UTF-16 code units, the input text at the
// start, zero-terminated. Each run of the browser has one of its own, named after
// the user and the process, so that other users and other runs never meet it; the
// script finds the name (for shm_open, with its leading "/") in its environment.
QString SharedMemoryName();
inline const QString SharedMemoryVariable = QStringLiteral("VOSTREL_TEXT_MEMORY");
inline constexpr qint64 SharedMemorySize = 200'000'000;
inline constexpr qsizetype MaximumInputCharacters = 99'999'999;

// More output than a script could be given as input and a bit: a runaway script
// does not fill the memory.
inline constexpr qint64 MaximumOutputBytes = 4 * SharedMemorySize;

inline const QString WindowsScriptingMissing =
    QStringLiteral("Windows Scripting is not installed.\r\nPlease install Windows Scripting.");

struct ScriptItem {
    QString path;
    QString caption;
    ScriptKind kind = ScriptKind::Program;
    int imageIndex = 0;
    QString hint;  // the file name with extension

    friend bool operator==(const ScriptItem&, const ScriptItem&) = default;
};

// The kind of a script file by its extension in lower case.
ScriptKind KindOf(const QString& fileName);
int ImageIndexOf(ScriptKind kind);
// The file name without extension, without a leading "TextScript_" (exactly so
// written), and with each "_" as a blank.
QString Caption(const QString& fileName);

// The script files of the folder: program scripts, then batch scripts, then VBScript
// scripts, each group in the order of their names; names are compared with
// "TextScript_" without regard to case. Empty when the folder does not exist.
QFileInfoList ScriptFiles(const QString& scriptsFolder);
// The menu's script items, top first: each file found is put at the top, so the
// last one found comes first.
QList<ScriptItem> MenuItems(const QFileInfoList& scriptFiles);

// What a program script is given: the selection, or without one the whole text,
// trimmed.
QString ProgramInput(bool hasSelection, const QString& selectedText, const QString& wholeText);
// What a batch or VBScript script is given: the selection as it is, or without one
// the whole text trimmed.
QString FileInput(bool hasSelection, const QString& selectedText, const QString& wholeText);

// Writes the text into the shared memory block: at most maximumCharacters UTF-16
// code units and a terminating zero; the block holds room for both.
void FillSharedText(void* block, const QString& text, qsizetype maximumCharacters = MaximumInputCharacters);

// A program script's standard output and standard error as the editor takes them:
// the ANSI code page, trimmed.
QString DecodeOutput(const QByteArray& bytes);

// How a program script's run ended.
struct RunOutcome {
    enum class Kind { Finished, FailedToStart, Crashed, ExitCode, TooMuchOutput } kind = Kind::Finished;
    int exitCode = 0;
    QString error;   // why it did not start
    QString output;  // decoded as DecodeOutput does
};

// The message for a run that gives no text to take over: what the script wrote
// (its first lines) or why it did not run. Empty for a run that finished well.
QString FailureMessage(const QString& scriptFileName, const RunOutcome& outcome);
// The output arrived after another clip was put on show.
QString DiscardedMessage(const QString& scriptFileName);
// The shared memory for the script's text could not be had, for the reason given.
QString SharedMemoryMessage(const QString& scriptFileName, const QString& memoryName, const QString& reason);

}  // namespace TextScripts
