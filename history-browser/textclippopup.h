#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "common/sendinputhelper.h"

// The global pop-up menu of the newest text clips: what it offers, and the lines a
// chosen clip is typed as. Nothing here needs a window.
namespace TextClipPopup {

inline constexpr int MaxClipItems = 10;

// The Tag values of the items that are no clip.
inline constexpr int HintTag = 666;
inline constexpr int CancelTag = 9999;

// Pictures of the button image list.
inline constexpr int HintImage = 35;
inline constexpr int PlainClipImage = 23;
inline constexpr int CancelImage = 24;
inline constexpr int RichClipImage = 36;
inline constexpr int SeveralLinesImage = 37;

// A clip of the text list as the menu offers it.
struct Clip {
    QString caption;
    QString path;
};

struct MenuItem {
    enum class Kind { Hint, Clip, Separator, Cancel };
    Kind kind = Kind::Clip;
    QString name;
    QString caption;
    int tag = 0;
    int image = -1;  // -1: none
    bool enabled = true;
    // The clip file a clip item inserts: the item stays with its clip when newer
    // clips push it down the list while the menu is open.
    QString path;

    friend bool operator==(const MenuItem&, const MenuItem&) = default;
};

// The menu in its order, with an item for each of the first MaxClipItems clips
// (in the list's order). In keystroke mode severalLines tells, for each clip, whether
// it has several lines; in clipboard mode it is not read.
QList<MenuItem> MenuItems(const QList<Clip>& clips, bool keystrokes, const QList<bool>& severalLines);

// Whether the clip is typed as several lines. A plain clip has several lines when
// at least two lines remain without the header lines among its first four; a file
// that cannot be read counts as one line. Of a big plain clip only the first lines
// are read. A rich-text clip has several lines when its trimmed text holds a line
// break.
bool HasSeveralLines(const QString& path);
QList<bool> SeveralLines(const QList<Clip>& clips);

// The lines a clip is typed as: each line without trailing blanks and control
// characters, empty lines left out, and the header lines among the first four of the
// remaining lines of a plain clip left out. Throws VostrelCommon::FileIoError when
// the file cannot be read.
QStringList TypedLines(const QString& path);
QStringList TypedLinesOfPlainClip(const QByteArray& fileBytes);
QStringList TypedLinesOfRichClip(const QByteArray& fileBytes);

// All lines as one, each line break a blank, trailing blanks removed; no line when
// nothing is left.
QStringList AsOneLine(const QStringList& lines);

// Queues the lines: each line, then Enter and Home before the next one. The caller
// flushes.
void QueueLines(TSendInputHelper& helper, const QStringList& lines);

// The keystrokes of the lines (as QueueLines queues them) in steps of at least
// stepRecords records each, the last one excepted, cut only where no key is held
// down, so that each step can be sent on its own.
QList<TInputArray> KeystrokeSteps(const QStringList& lines, qsizetype stepRecords);

}  // namespace TextClipPopup
