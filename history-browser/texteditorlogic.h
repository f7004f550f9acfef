#pragma once

#include "richtext/document.h"

#include <QString>

// The text editor's rules that need no window: zoom steps, the caption dialog's
// statistics texts, and which fonts count as installed.
namespace TextEditorLogic {

// The zoom is the resolution of the editor's text styles in pixels per inch; 0 is
// the screen's own.
inline constexpr int ScreenZoom = 0;
inline constexpr int DefaultZoom = 100;

// One step in or out: from the screen's resolution to 105 or 95, else by 5; there
// is no upper bound, and out from 5 gives the screen's resolution again.
int ZoomStep(int zoom, bool in);

// The zoom in percent of the screen's resolution, as the editor widget takes it.
int ZoomPercent(int zoom, int screenDotsPerInch);

// The four statistics of the caption dialog.
struct StatisticsTexts {
    QString lines;
    QString words;
    QString characters;
    QString paragraphs;
};
StatisticsTexts CaptionStatistics(const richtext::ItemList& items, int laidOutLines);

// Whether a font is there to show text in: a family of that name, compared without
// regard to case, or one that fontconfig puts in its place with the same metrics
// (Liberation Sans for Arial, Liberation Mono for Courier New and so on), so that
// text laid out for the named font keeps its lines.
bool FontInstalled(const QString& fontName);

inline const QString DefaultProportionalFont = QStringLiteral("Arial");
inline const QString DefaultMonospacedFont = QStringLiteral("Courier New");

// The message for a font that is not installed; configured: the font came from the
// Options page, else it is the default.
QString MissingFontMessage(const QString& fontName, bool monospaced, bool configured);

// A key that only changes what other keys do (Shift, Ctrl, Alt, the logo key ...).
bool IsModifierKey(int key);
// A key that would change the text of an editor that takes keys: one that types a
// character, or takes one away or breaks the line; not one that moves, selects or
// copies.
bool ChangesText(int key, const QString& text);

// The message for a clip of more lines than the editor shows.
QString ClipCutMessage(const QString& path, qsizetype shownLines);
// The message for a clip file bigger than the editor reads.
QString ClipStartMessage(const QString& path, qint64 shownBytes);
// The message for a change asked of a clip that the editor shows only in part.
QString ClipInPartMessage(const QString& path);

}  // namespace TextEditorLogic
