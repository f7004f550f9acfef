/*
 * Pure helpers for the text editor that compute zoom steps and percentages, build the caption
 * dialog's statistics texts and the user-facing messages, and classify key presses. FontInstalled
 * is the only one that depends on more than its arguments: it consults the font database and the
 * family that font matching actually resolves.
 */
#include "history-browser/texteditorlogic.h"

#include "common/vostrelcommon.h"
#include "richtext/documenttext.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QHash>

namespace TextEditorLogic {

namespace {

// The step of every zoom change in pixels per inch.
constexpr int ZoomIncrement = 5;

// Families made to take the place of others with the same metrics, as fontconfig's
// metric aliases pair them.
const QHash<QString, QStringList>& MetricCompatibleFamilies()
{
    // Keys are lower case because FontInstalled looks them up with the trimmed, lower-cased name,
    // and the static table is built once on first use.
    static const QHash<QString, QStringList> families{
        {QStringLiteral("arial"), {QStringLiteral("Liberation Sans"), QStringLiteral("Arimo")}},
        {QStringLiteral("helvetica"), {QStringLiteral("Liberation Sans"), QStringLiteral("Arimo")}},
        {QStringLiteral("times new roman"), {QStringLiteral("Liberation Serif"), QStringLiteral("Tinos")}},
        {QStringLiteral("times"), {QStringLiteral("Liberation Serif"), QStringLiteral("Tinos")}},
        {QStringLiteral("courier new"), {QStringLiteral("Liberation Mono"), QStringLiteral("Cousine")}},
        {QStringLiteral("courier"), {QStringLiteral("Liberation Mono"), QStringLiteral("Cousine")}},
        {QStringLiteral("calibri"), {QStringLiteral("Carlito")}},
        {QStringLiteral("cambria"), {QStringLiteral("Caladea")}},
    };
    return families;
}

}  // namespace

int ZoomStep(int zoom, bool in)
{
    if (zoom == ScreenZoom)
        return in ? DefaultZoom + ZoomIncrement : DefaultZoom - ZoomIncrement;
    return in ? zoom + ZoomIncrement : zoom - ZoomIncrement;
}

int ZoomPercent(int zoom, int screenDotsPerInch)
{
    // A zoom at or below ScreenZoom means the screen's own resolution, which is 100 percent, and a
    // screen resolution of zero or less also gives 100, so the division below never divides by
    // zero.
    if (zoom <= ScreenZoom || screenDotsPerInch <= 0)
        return 100;
    // Integer division truncates, so zoom 120 on a 96 dpi screen gives 125 and zoom 100 gives 104.
    return zoom * 100 / screenDotsPerInch;
}

StatisticsTexts CaptionStatistics(const richtext::ItemList& items, int laidOutLines)
{
    // Words, characters and paragraphs are counted from the items, while the line count is the
    // caller's laid-out figure, passed through unchanged.
    const richtext::TextStatistics counts = richtext::textStatistics(items);
    return {QString::number(laidOutLines) + QStringLiteral(" lines"),
            QString::number(counts.words) + QStringLiteral(" words"),
            QString::number(counts.characters) + QStringLiteral(" characters"),
            QString::number(counts.textParagraphs) + QStringLiteral(" text-paragraphs")};
}

bool FontInstalled(const QString& fontName)
{
    if (fontName.trimmed().isEmpty())
        return false;
    const QStringList families = QFontDatabase::families();
    if (families.contains(fontName, Qt::CaseInsensitive))
        return true;
    const QStringList standIns = MetricCompatibleFamilies().value(fontName.trimmed().toLower());
    if (standIns.isEmpty())
        return false;
    // QFontInfo reports the family that font matching resolved. For example, Arial requested where
    // only Liberation Sans exists resolves to Liberation Sans, which is in Arial's list, so the
    // result is true.
    const QString chosen = QFontInfo(QFont(fontName)).family();
    return standIns.contains(chosen, Qt::CaseInsensitive);
}

QString MissingFontMessage(const QString& fontName, bool monospaced, bool configured)
{
    const QString kind = monospaced ? QStringLiteral("Monospaced") : QStringLiteral("Proportional");
    // For example, "Courier New" with monospaced true and configured false gives "The default
    // Monospaced Font", then the name, then the request on a new line.
    return QStringLiteral("The ") + (configured ? QStringLiteral("configured ") : QStringLiteral("default ")) + kind
           + QStringLiteral(" Font \"") + fontName + QStringLiteral("\" is not installed.\r\nPlease select a ") + kind
           + QStringLiteral(" Font on the Options page.");
}

bool IsModifierKey(int key)
{
    // Caps Lock and Num Lock also count as modifiers here.
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
        return true;
    default:
        return false;
    }
}

bool ChangesText(int key, const QString& text)
{
    switch (key) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab:
        return true;
    // Keys with no text, such as arrows or function keys, give an empty string and count as not
    // changing the text.
    default:
        // Ctrl with a letter gives a control character, which types nothing.
        return !text.isEmpty() && text.front().isPrint();
    }
}

QString ClipCutMessage(const QString& path, qsizetype shownLines)
{
    return QStringLiteral("The clip \"") + path + QStringLiteral("\" has more lines than the editor can show: it shows the first ")
           + QString::number(shownLines) + QStringLiteral(" of them, and the clip cannot be changed here.");
}

QString ClipStartMessage(const QString& path, qint64 shownBytes)
{
    return QStringLiteral("The clip \"") + path + QStringLiteral("\" is bigger than the editor can show: it shows its first ")
           + VostrelCommon::FormatSize(shownBytes) + QStringLiteral(", and the clip cannot be changed here.");
}

QString ClipInPartMessage(const QString& path)
{
    return QStringLiteral("The editor shows only the start of the clip \"") + path
           + QStringLiteral("\": the clip cannot be changed here.");
}

}  // namespace TextEditorLogic
