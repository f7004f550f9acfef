#pragma once

#include "richtext/document.h"

#include <QDateTime>
#include <QString>

#include <memory>

class QPrinter;
class QTextDocument;

// "Save As" and printing of the clip in the text editor.
namespace TextClipExport {

enum class SaveFormat { Rtf, AnsiText, UnicodeText, Html };

// The file dialog's filters, one a format in the order of SaveFormat.
QStringList SaveAsFilters();
SaveFormat FormatOfFilter(const QString& filter);
inline const QString DefaultSaveAsName = QStringLiteral("Untitled.rtf");
// Whether saving in the format drops formatting (the user is warned first).
bool LosesFormatting(SaveFormat format);
inline const QString LostFormattingQuestion =
    QStringLiteral("The selected file format cannot keep all the formatting of this text.\r\nSave it anyway?");

// The bytes of the document in a text format: the document text in the ANSI code
// page, or UTF-16LE with a byte-order mark.
QByteArray TextFileContent(const richtext::Document& document, SaveFormat format);

// The title of an HTML export: "Vostrel " and the moment in the short date and
// long time format.
QString HtmlTitle(const QDateTime& moment);
// Writes the document as HTML; its pictures go beside it as files named with the
// prefix "vostrel_", replacing files of the same names. False when a file cannot be
// written.
bool SaveHtml(const richtext::Document& document, const QString& path, const QString& title);

// Saves in any format; false when the file cannot be written.
bool SaveDocument(const richtext::Document& document, const QString& path, SaveFormat format);

// The document laid out for printing.
std::unique_ptr<QTextDocument> PrintableDocument(const richtext::Document& document);
void Print(const richtext::Document& document, QPrinter& printer);

}  // namespace TextClipExport
