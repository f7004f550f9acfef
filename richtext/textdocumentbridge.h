#pragma once

#include "richtext/document.h"

#include "platform/pictures/picturedecoding.h"

#include <QHash>
#include <QTextCharFormat>
#include <QTextFormat>

#include <functional>

class QTextCursor;
class QTextDocument;

namespace richtext {

// How the model travels through a QTextDocument: the formats of the text, blocks,
// images and tables carry the style numbers, tags, cell widths and item identities
// as properties, so the items can be recovered after the document was edited.
enum FormatProperty {
    TextStyleProperty = QTextFormat::UserProperty + 0x5654,  // text style number
    TagProperty,
    ItemSerialProperty,  // keeps neighbouring items apart: neighbours never share it
    PictureProperty,     // the picture's number in the picture store
    ParagraphStyleProperty,
    CellWidthProperty,
    // A paragraph's border, which QTextDocument neither keeps nor draws: the sides as
    // bits (borderSide*), the width and spacing in twips, the colour.
    BorderSidesProperty,
    BorderWidthProperty,
    BorderColorProperty,
    BorderSpacingProperty,
    // A block that continues the paragraph of the block before it (paragraphpieces.h),
    // and the paragraph's own values of the lengths that its pieces lay out otherwise.
    ParagraphPieceProperty,
    ParagraphSpaceBeforeProperty,
    ParagraphSpaceAfterProperty,
    ParagraphFirstLineIndentProperty,
};

enum BorderSide { borderSideLeft = 1, borderSideTop = 2, borderSideRight = 4, borderSideBottom = 8 };

// The border a block format carries, and the format with a border.
ParagraphBorder borderOf(const QTextBlockFormat& format);
void setBorder(QTextBlockFormat& format, const ParagraphBorder& border);

// The pictures a QTextDocument shows, with the bytes they came with.
class PictureStore {
public:
    int add(const PictureItem& picture);
    const PictureItem* find(int number) const;
    // The pixels the document shows for a picture of it. The pictures of a document
    // share the bound of one (see platform/pictures): those beyond it are shown as
    // the box that stands for a picture that cannot be shown, and keep their bytes.
    QImage shownImage(const PictureItem& picture);
    void clear();

private:
    QHash<int, PictureItem> pictures_;
    int next_ = 1;
    platform::SharedPictureBound bound_;
};

// Lengths in QTextDocument are pixels at 96 dots per inch: 15 twips each.
inline constexpr qreal twipsPerPixel = 15;

QTextCharFormat charFormatOf(const TextStyle& style);

// Inserts items at the cursor. An empty block at the cursor becomes the first
// paragraph; otherwise the first paragraph joins the text at the cursor, as pasted
// text does. The items' style numbers are those of the given sheet.
class DocumentRenderer {
public:
    // A view that the user sees and edits holds long paragraphs in pieces; a document
    // that is written out (HTML) or printed holds them whole.
    enum class LongParagraphs { InPieces, Whole };
    DocumentRenderer(const StyleSheet& styles, PictureStore& pictures,
                     LongParagraphs longParagraphs = LongParagraphs::InPieces)
        : styles_(styles), pictures_(pictures), longParagraphs_(longParagraphs)
    {
    }

    // cancelled, asked every few hundred items, ends the insertion early.
    void insert(QTextCursor& cursor, const ItemList& items, const std::function<bool()>& cancelled = {});

private:
    void startParagraph(QTextCursor& cursor, const Item& item, const QTextCharFormat& format);
    void insertText(QTextCursor& cursor, const Item& item, const TextItem& text);
    // Ends the piece at the cursor: the text goes on in a piece of the same paragraph.
    void startPiece(QTextCursor& cursor);
    void insertPicture(QTextCursor& cursor, const Item& item, const PictureItem& picture);
    void insertTable(QTextCursor& cursor, const Item& item, const TableItem& table);
    QTextCharFormat textFormat(const TextItem& text, int serial) const;

    const StyleSheet& styles_;
    PictureStore& pictures_;
    LongParagraphs longParagraphs_;
    int serial_ = 0;
    bool freshBlock_ = false;  // the cursor's block is empty and belongs to no item yet
};

// The items a QTextDocument holds, the pieces of a paragraph joined again. A look the
// sheet does not have yet (after an edit) is added to it as needed.
ItemList recoverItems(const QTextDocument& document, StyleSheet& styles, const PictureStore& pictures);

// The text style number of a character format: its own style when the format still
// looks like it, else a style as needed.
int textStyleOf(const QTextCharFormat& format, StyleSheet& styles);

}  // namespace richtext
