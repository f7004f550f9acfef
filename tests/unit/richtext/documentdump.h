#pragma once

#include "richtext/document.h"

#include <QString>

// A compact, readable picture of a document's items for test expectations:
// paragraphs separated by " | ", items of a paragraph by " ", a line break as "/",
// text items as "text"#style, links with their tag as "text"#style->tag,
// pictures as [png], [jpeg] or [opaque], tables as {row;row} with cells joined by ",".
QString dumpItems(const richtext::ItemList& items);

// Builds a document from paragraphs of (text, style) runs, for tests that need one.
richtext::Document documentOf(const QList<QList<std::pair<QString, int>>>& paragraphs);

// A sheet with a bold text style 1, a blue link style 2 and the paragraph style given
// as paragraph style 1.
richtext::StyleSheet boldAndLinkStyles(const richtext::ParagraphStyle& paragraphStyle);

// A PNG picture of one colour.
QByteArray pngBytes(int width, int height, Qt::GlobalColor colour);

// A document with every kind of content the model has: text in several styles,
// links, line breaks, empty items, PNG, JPEG and opaque pictures, and a table with
// merged cells, two paragraphs in a cell and a table inside a cell.
richtext::Document everyKindOfContent();
