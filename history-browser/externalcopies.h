#pragma once

#include "common/desktopentry.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// The files through which clips and script input reach other programs, and what
// comes back through them: their names, their content and how a changed copy is
// read back.
namespace ExternalCopies {

// The folder of copies could not be made.
inline const QString CopyFolderNotCreated = QStringLiteral("Could not create the temporary folder for Vostrel.");

// A new GUID in registry form ("{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}", upper
// case).
QString NewGuidText();
// The name of the copy of a clip: a new GUID in registry form and the clip's
// extension in lower case.
QString CopyName(const QString& clipPath);
// The name of a batch script's input file: "VostrelSelTextTemp", 32 hexadecimal
// digits and ".txt".
QString ScriptInputName();
// Where a changed text file is copied before it is read: its own path, 32
// hexadecimal digits and ".txt" or ".rtf" by its kind (".txt" for anything else).
QString ReadBackPath(const QString& changedPath);

// The copy of a plain-text clip: the editor's text in UTF-8 with byte-order mark.
QByteArray PlainCopyContent(const QString& text);

// Writes the copy of a clip that another program opens, as a new file readable by
// its owner alone (any thread): a plain-text clip as the editor shows it whole (its
// text without the header lines, in UTF-8 with a byte-order mark, lines ended by
// CR LF but the last), any other clip byte for byte. The clip is read in pieces up
// to the size it had when opened, so a clip of any size costs no more than a piece
// and its longest line. A picture clip that is no PNG file is refused at its first
// bytes. Nothing when written; else why not, and no copy is left.
std::optional<QString> WriteClipCopy(const QString& clipPath, const QString& copyPath);
// The same with the text of a plain clip as the editor holds it.
std::optional<QString> WriteTextCopy(const QString& text, const QString& copyPath);
// A batch script's input: UTF-8 without byte-order mark.
QByteArray ScriptInputContent(const QString& text);
// Text read back from a file that another program wrote: a UTF-8, UTF-16
// little-endian or big-endian byte-order mark selects the encoding and is skipped;
// without one the bytes are in the ANSI code page.
QString DecodeReadBackText(const QByteArray& bytes);

enum class CopyBackOutcome {
    Replaced,
    NotAPicture,  // the copy is still being written, or the program wrote something else
    ClipGone,     // the stored clip was deleted meanwhile: it stays deleted
    Failed,
};

struct CopyBackResult {
    CopyBackOutcome outcome = CopyBackOutcome::Failed;
    QString error;  // the system's message for a clip that could not be written
};

// Puts an edited copy in the place of its stored picture clip in one step, only
// when the copy decodes as a picture (one too big to decode: when it is a whole PNG
// file) and the clip still exists; the copy's bytes are taken as they are. Reads and
// decodes the whole file: run it off the window's thread.
CopyBackResult CopyPictureBack(const QString& copyPath, const QString& clipPath);

// The program starts that open a file in a program the user chose: a desktop entry
// (".desktop") starts its Exec line with the field codes expanded, any other
// program file is started with the file as its only argument (starting it tells
// whether it can run). No starts when the program file is not there, or when the
// entry cannot be read or names no program that can be found: whyNot says which.
struct ProgramStarts {
    QList<DesktopEntries::LaunchCommand> starts;
    bool programMissing = false;  // the program file is not there
    QString whyNot;               // why an entry that is there starts nothing
};
ProgramStarts StartsOf(const QString& program, const QString& file);

// Why a program that was started could not run what it should, by its exit code: a
// shell's or loader's code for a program it did not find (127) or could not run
// (126). Nothing for any other end.
std::optional<QString> NotRunReason(int exitCode);

}  // namespace ExternalCopies
