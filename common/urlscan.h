#pragma once

#include "richtext/document.h"

#include <QStringView>

#include <functional>

// Turns web and e-mail addresses in the text of a rich-text document into hyperlinks:
// every text item is cut around the addresses it holds, the address pieces take a
// hyperlink style the caller chooses and, when asked, the address as their tag.
// Text items of this component are all Unicode, so there is no single-byte variant.
namespace URLScan {

// Called with the style number of a text item, its link style number preset to that
// same number, and toHypertext true; leaves in linkStyle the style for the item's
// address pieces. Returning the item's own style leaves the item whole.
using StyleCallback = std::function<void(int style, int& linkStyle, bool toHypertext)>;

// Scans the items from the last to the first, table cells included. True when at
// least one item was changed; the caller lays the document out again. cancelled,
// asked every few thousand items, stops the scan and leaves the items incomplete.
bool DetectHyperlinks(richtext::ItemList& items, bool makeTags, const StyleCallback& callback,
                      const std::function<bool()>& cancelled = {});

// Scans one text item; true when it was cut into pieces.
bool ScanTextItem(richtext::ItemList& items, qsizetype itemNo, bool makeTags, const StyleCallback& callback);

// Double quote, apostrophe, comma, semicolon, "<", ">", "[" and the typographic
// quotation marks always delimit an address; "(" and "{" only with openDelim, ")"
// and "]" only with closeDelim, "." and ":" only with ownDelim.
bool IsUrlDelimiter(QChar c, bool openDelim, bool closeDelim, bool ownDelim);

// The 1-based position of the first blank or always-delimiter among the first count
// characters of text, 0 when there is none. Tabs and line breaks count as blanks.
int WordEnd(QStringView text, int count);

// The 1-based position of c among the first count characters of text, 0 when absent.
int CharPosIn(QStringView text, QChar c, int count);

}  // namespace URLScan
