// Long paragraphs are held by the view in pieces: what is read back, searched, saved or
// edited is the paragraph's text, with no break where two pieces meet.
#include "documentdump.h"

#include "richtext/documenttext.h"
#include "richtext/paragraphpieces.h"
#include "richtext/richviewedit.h"
#include "richtext/textdocumentbridge.h"

#include "platform/clipboard/fakeclipboard.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <gtest/gtest.h>

using namespace richtext;

namespace {

// Texts of many thousand characters compared, with only where they part in the message.
::testing::AssertionResult SameText(const QString& actual, const QString& expected)
{
    // Equal texts return at once, so the scan for where they part is paid only on a mismatch.
    if (actual == expected)
        return ::testing::AssertionSuccess();
    // At the end of this loop `at` is the first index where the texts differ, or the shorter
    // length when one text starts the other.
    qsizetype at = 0;
    while (at < actual.size() && at < expected.size() && actual[at] == expected[at])
        ++at;
    // The message shows a window of 24 characters starting 8 before the parting point on both
    // sides, enough to see the seam and the words around it.
    return ::testing::AssertionFailure() << "the texts part at " << at << " of " << actual.size() << " and "
                                         << expected.size() << ": \"" << actual.mid(at - 8, 24).toStdString()
                                         << "\" instead of \"" << expected.mid(at - 8, 24).toStdString() << "\"";
}

// Numbered words, so that every stretch of the text is found in one place only.
QString numberedWords(int count)
{
    QString text;
    // Each word is "w", the index zero-padded to five digits, then a blank, so every word is 7
    // characters long: i = 7 gives "w00007 ", and 2000 words make 14000 characters.
    for (int i = 0; i < count; ++i)
        text += QStringLiteral("w%1 ").arg(i, 5, 10, QLatin1Char('0'));
    return text;
}

TEST(PieceLength, CutsWhereALineMayWrapAndKeepsCharactersWhole)
{
    struct Case {
        const char* name;
        QString text;
        qsizetype room;
        qsizetype expected;
    };
    // Every case but the first two is built on 1000 'x's with no blank, so only the one change
    // made to each copy decides where the cut falls.
    const QString noBlanks = QString(1000, u'x');
    QString surrogateAtCut = noBlanks;
    // The emoji's surrogate pair takes indexes 399 and 400 and straddles a cut at 400, so the
    // expected cut moves back to 399.
    surrogateAtCut.replace(399, 2, QStringLiteral("\U0001F600"));
    QString markAtCut = noBlanks;
    markAtCut[400] = QChar(0x0301);  // a combining acute accent belongs to the x before it
    QString blankBefore = noBlanks;
    blankBefore[299] = u' ';
    QString blankAfter = noBlanks;
    blankAfter[449] = u'\t';
    // The expected cuts are: a blank at 299 under a room of 400 cuts just after it, at 300; a lone
    // tab at 449 lets the piece run to 450; no blank at all cuts at the room itself, 400; a room
    // of 0 still gives 1, so a piece is never empty.
    const Case cases[] = {
        {"fits", QStringLiteral("short"), 10, 5},
        {"fits_with_a_word_past_the_room", QString(300, u'x'), 100, 300},
        {"blank_before_the_room", blankBefore, 400, 300},
        {"blank_past_the_room", blankAfter, 400, 450},
        {"no_blank", noBlanks, 400, 400},
        {"surrogate_pair_at_the_cut", surrogateAtCut, 400, 399},
        {"mark_at_the_cut", markAtCut, 400, 399},
        {"no_room_left", noBlanks, 0, 1},
    };
    // The case name goes into the failure message, so a failing row says which case it is.
    for (const Case& test : cases)
        EXPECT_EQ(pieceLength(test.text, test.room), test.expected) << test.name;
}

TEST(PieceFormats, EveryPieceTellsItsParagraphAndOnlyTheEndsKeepTheirSpace)
{
    QTextBlockFormat paragraph;
    paragraph.setTopMargin(8);
    paragraph.setBottomMargin(12);
    paragraph.setTextIndent(20);
    paragraph.setLeftMargin(30);
    paragraph.setProperty(ParagraphStyleProperty, 2);
    struct Case {
        bool continuation;
        bool continued;
        qreal top;
        qreal indent;
        qreal bottom;
    };
    // The four cases are a whole paragraph, its first piece, a middle piece and its last piece.
    // Top margin and first-line indent stay only on a piece that continues nothing, the bottom
    // margin only on a piece that nothing continues, and the left margin on every piece.
    for (const Case& piece : {Case{false, false, 8, 20, 12}, Case{false, true, 8, 20, 0}, Case{true, true, 0, 0, 0},
                              Case{true, false, 0, 0, 12}}) {
        const QTextBlockFormat format = pieceFormat(paragraph, piece.continuation, piece.continued);
        EXPECT_EQ(continuesParagraph(format), piece.continuation);
        EXPECT_EQ(format.topMargin(), piece.top);
        EXPECT_EQ(format.textIndent(), piece.indent);
        EXPECT_EQ(format.bottomMargin(), piece.bottom);
        EXPECT_EQ(format.leftMargin(), 30);
        // Whatever its own margins, each piece's format gives back the whole paragraph's format,
        // so recovery can rebuild the paragraph from any one piece.
        EXPECT_EQ(paragraphFormat(format), paragraph);
    }
    // A paragraph without space of its own gets none by being cut.
    EXPECT_EQ(paragraphFormat(pieceFormat(QTextBlockFormat(), true, true)), QTextBlockFormat());
}

// A long paragraph of several runs between two short ones, one run a link.
ItemList longParagraphItems()
{
    // These items make three paragraphs: "before", a long one made of the four runs that follow,
    // and "after".
    Item first = textItem(QStringLiteral("before"));
    Item opening = textItem(numberedWords(900));
    Item bold = textItem(numberedWords(300), 1);
    bold.continuesParagraph = true;
    // The link's 5000 'a's have no blank, so the link's text must be cut without a place where a
    // line may wrap.
    Item link = textItem(QStringLiteral("http://example.com/") + QString(5000, u'a'), 2, QStringLiteral("http://x/"));
    link.continuesParagraph = true;
    Item broken = textItem(numberedWords(200));
    broken.continuesParagraph = true;
    // This run stays in the same paragraph but starts on a new line, so the pieces must keep a
    // line break apart from a seam.
    broken.lineBreakBefore = true;
    return {first, opening, bold, link, broken, textItem(QStringLiteral("after"))};
}

// Bold and link styles, and a paragraph style with space around it and a first-line indent.
StyleSheet linkAndBoldStyles()
{
    ParagraphStyle spaced;
    spaced.spaceBefore = 120;
    spaced.spaceAfter = 240;
    spaced.firstLineIndent = 360;
    return boldAndLinkStyles(spaced);
}

TEST(LongParagraphs, AreHeldInBoundedPiecesAndReadBackWhole)
{
    StyleSheet styles = linkAndBoldStyles();
    ItemList items = longParagraphItems();
    // Every item gets paragraph style 1, the spaced one, so each piece's margins come from a style
    // that has space of its own.
    for (Item& item : items)
        item.paragraphStyle = 1;
    // Items are normalized before layout, so the comparison with the recovered items is made on
    // the same form.
    normalizeItems(items, styles);
    QTextDocument view;
    PictureStore pictures;
    QTextCursor cursor(&view);
    DocumentRenderer(styles, pictures).insert(cursor, items);

    EXPECT_GT(view.blockCount(), 8);
    int pieces = 0;
    for (QTextBlock block = view.begin(); block.isValid(); block = block.next()) {
        // The 300 of slack lets a piece run a little past the piece size to reach a blank, as the
        // blank_past_the_room case of pieceLength does.
        EXPECT_LE(block.length(), paragraphPieceCharacters + 300) << block.blockNumber();
        pieces += continuesParagraph(block);
    }
    // Every block but the first block of each of the three paragraphs is a continuation piece.
    EXPECT_EQ(pieces, view.blockCount() - 3);
    EXPECT_EQ(recoverItems(view, styles, pictures), items);
    EXPECT_TRUE(SameText(ViewText(view).documentText(), documentText(items)));
    // Written out, the paragraph is one block again.
    QTextDocument whole;
    QTextCursor wholeCursor(&whole);
    // With LongParagraphs::Whole nothing is cut, so the three paragraphs are three blocks.
    DocumentRenderer(styles, pictures, DocumentRenderer::LongParagraphs::Whole).insert(wholeCursor, items);
    EXPECT_EQ(whole.blockCount(), 3);
}

TEST(LongParagraphs, ATermIsFoundAcrossTheSeamOfTwoPieces)
{
    RichViewEdit editor;
    // The second paragraph is 1000 numbered words, 7000 characters, which is enough to be held in
    // several pieces.
    editor.setRichDocument(documentOf({{{QStringLiteral("first"), 0}}, {{numberedWords(1000), 0}}}));
    // begin() is "first", next() is the long paragraph's first piece, and one more next() is its
    // second piece.
    const QTextBlock secondPiece = editor.document()->begin().next().next();
    ASSERT_TRUE(continuesParagraph(secondPiece));
    // The end of one piece and the start of the next.
    const int seam = secondPiece.position() - 1;
    QTextCursor before(editor.document());
    before.setPosition(seam - 7);
    before.setPosition(seam, QTextCursor::KeepAnchor);
    QTextCursor after(editor.document());
    after.setPosition(seam + 1);
    after.setPosition(seam + 7, QTextCursor::KeepAnchor);
    // The term is the 7 characters before the separator and the 7 after it, so it exists only in
    // the text with the separator left out.
    const QString term = before.selectedText() + after.selectedText();
    // The term is searched upper-cased, so a match here shows that find ignores case. Its span
    // covers the 14 characters but 15 view positions, because the separator lies inside it.
    const auto [start, end] = ViewText(*editor.document()).find(term.toUpper());
    EXPECT_EQ(start, seam - 7);
    EXPECT_EQ(end, seam + 7);
    // A term that is not found gives the pair (-1, -1).
    EXPECT_EQ(ViewText(*editor.document()).find(QStringLiteral("nowhere")), std::make_pair(-1, -1));
    // A copy of the selection across the seam has no break in it.
    QTextCursor selection(editor.document());
    selection.setPosition(start);
    selection.setPosition(end, QTextCursor::KeepAnchor);
    editor.setTextCursor(selection);
    platform::FakeClipboard clipboard;
    ASSERT_TRUE(editor.copySelection(clipboard, false));
    EXPECT_EQ(clipboard.text(), term);
}

// The fixture holds a "head" paragraph and a 14000-character paragraph in style 1, which the view
// holds in several pieces.
class LongParagraphEditing : public ::testing::Test {
protected:
    LongParagraphEditing()
    {
        document.styles = linkAndBoldStyles();
        document.items = {textItem(QStringLiteral("head")), textItem(text)};
        document.items[1].paragraphStyle = 1;
        editor.setRichDocument(document);
        editor.resize(600, 400);
    }

    void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& typed = {})
    {
        QKeyEvent event(QEvent::KeyPress, key, modifiers, typed);
        // sendEvent delivers the key at once, before this returns.
        QApplication::sendEvent(&editor, &event);
        // Pieces emptied by the key are joined once it is done.
        QApplication::processEvents();
    }

    // The position of a seam: the start of the n-th piece after the first.
    int seamStart(int n) const
    {
        // begin().next() is the long paragraph's first piece, and n + 1 more steps reach the piece
        // wanted, so n = 0 gives the second piece.
        QTextBlock block = editor.document()->begin().next();
        for (int i = 0; i <= n; ++i)
            block = block.next();
        EXPECT_TRUE(continuesParagraph(block));
        return block.position();
    }

    void caretAt(int position, int anchor = -1)
    {
        QTextCursor cursor(editor.document());
        // Without an anchor the cursor is collapsed at position. With one, the selection runs from
        // the anchor to position and the caret is left at position.
        cursor.setPosition(anchor < 0 ? position : anchor);
        cursor.setPosition(position, QTextCursor::KeepAnchor);
        editor.setTextCursor(cursor);
    }

    // wholeTextReader returns a callable, and calling it reads the text from the view as it is
    // now.
    QString textNow() { return editor.wholeTextReader()(); }

    // Where the character at a view position stands in the whole text: a seam stands
    // for no character, the start of a paragraph for a line end.
    qsizetype textIndex(int viewPosition) const
    {
        // Each paragraph start after the first adds 2 for its "\r\n", while a continuation piece
        // adds nothing for its separator. Within a block the offset is capped at length - 1, so a
        // block the position lies past counts only its characters. For seamStart(0): "head" gives
        // 4, the first piece adds 2 and all of its characters, and the second piece adds 0.
        qsizetype index = 0;
        for (QTextBlock block = editor.document()->begin(); block.isValid() && block.position() <= viewPosition;
             block = block.next()) {
            if (block != editor.document()->begin() && !continuesParagraph(block))
                index += 2;
            index += std::min(viewPosition - block.position(), block.length() - 1);
        }
        return index;
    }

    const QString text = numberedWords(2000);
    // Paragraphs join with "\r\n" in the whole text, so the paragraph after "head" follows that
    // pair.
    const QString wholeText = QStringLiteral("head\r\n") + text;
    Document document;
    RichViewEdit editor;
};

TEST_F(LongParagraphEditing, TypedAtTheEndAndSavedItIsTheSameTextAndTheKeys)
{
    editor.moveCursor(QTextCursor::End);
    press(Qt::Key_Z, Qt::NoModifier, QStringLiteral("z"));
    EXPECT_TRUE(SameText(textNow(), wholeText + u'z'));
    // The saved items say the same text as the view, with the typed 'z' in it.
    EXPECT_EQ(documentText(editor.richDocument().items), textNow());
    // One '|' in the dump means two paragraphs, so the pieces were saved as one paragraph again.
    EXPECT_EQ(dumpItems(editor.richDocument().items).count(u'|'), 1);
}

TEST_F(LongParagraphEditing, ANewParagraphAtASeamOrInsideAPieceBreaksTheTextThereOnly)
{
    QString expected = wholeText;
    const int blocks = editor.document()->blockCount();
    // The caret is at the start of the second piece of the long paragraph, right after a seam.
    caretAt(seamStart(1));
    expected.insert(textIndex(seamStart(1)), QStringLiteral("\r\n"));
    press(Qt::Key_Return);
    EXPECT_TRUE(SameText(textNow(), expected));
    // The seam became the break: no empty line appeared.
    EXPECT_EQ(editor.document()->blockCount(), blocks);

    // This caret is 10 characters into the third piece, away from any seam, so the keypad Enter
    // must split a block and add one.
    caretAt(seamStart(2) + 10);
    expected.insert(textIndex(seamStart(2) + 10), QStringLiteral("\r\n"));
    press(Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_TRUE(SameText(textNow(), expected));
    EXPECT_EQ(editor.document()->blockCount(), blocks + 1);
    // The new paragraphs have the style of the one they came from.
    const ItemList items = editor.richDocument().items;
    // Three '|' make four paragraphs: "head" and the long paragraph split twice.
    EXPECT_EQ(dumpItems(items).count(u'|'), 3);
    for (const Item& item : items.mid(1))
        EXPECT_EQ(item.paragraphStyle, 1);
}

TEST_F(LongParagraphEditing, BackspaceAndDeleteAtASeamDeleteTheCharacterBeyondIt)
{
    QString expected = wholeText;
    caretAt(seamStart(0));
    // Backspace at the start of a piece removes the last character of the piece before it, the one
    // at index - 1 of the whole text.
    expected.remove(textIndex(seamStart(0)) - 1, 1);
    press(Qt::Key_Backspace);
    EXPECT_TRUE(SameText(textNow(), expected));

    // One position before the seam is the end of the first piece, so Delete must reach past the
    // separator and remove the next piece's first character. seamStart is computed again because
    // the backspace shortened the first piece.
    caretAt(seamStart(0) - 1);
    expected.remove(textIndex(seamStart(0)), 1);
    press(Qt::Key_Delete);
    EXPECT_TRUE(SameText(textNow(), expected));
}

TEST_F(LongParagraphEditing, APieceWhoseTextIsDeletedLeavesNoEmptyLine)
{
    const int blocks = editor.document()->blockCount();
    const int start = seamStart(1);
    // seamStart(2) - 1 is the end of the third piece, just before its separator, so start to end
    // covers every character of that piece.
    const int end = seamStart(2) - 1;
    QString expected = wholeText;
    expected.remove(textIndex(start), end - start);
    caretAt(end, start);
    press(Qt::Key_Delete);
    // press processes events, so the emptied piece is joined by then and one block fewer remains.
    EXPECT_EQ(editor.document()->blockCount(), blocks - 1);
    EXPECT_TRUE(SameText(textNow(), expected));
    // One undo brings the piece back whole.
    editor.undo();
    EXPECT_TRUE(SameText(textNow(), wholeText));
    EXPECT_EQ(editor.document()->blockCount(), blocks);
}

TEST_F(LongParagraphEditing, AParagraphFormatChangeReachesEveryPiece)
{
    // The caret is inside one piece only, yet the change must reach every piece of its paragraph.
    caretAt(seamStart(3) + 5);
    editor.changeSelectedParagraphs([](QTextBlockFormat& format) { format.setLeftMargin(format.leftMargin() + 24); });
    const ItemList items = editor.richDocument().items;
    ASSERT_EQ(dumpItems(items).count(u'|'), 1);
    const ParagraphStyle& style = editor.richDocument().styles.paragraphStyle(items.last().paragraphStyle);
    // The 24 added to the margin is kept in the style as 360, 15 style units to each unit of
    // margin. The style's own space after and first-line indent stay as they were.
    EXPECT_EQ(style.leftIndent, 24 * 15);
    EXPECT_EQ(style.spaceAfter, 240);
    EXPECT_EQ(style.firstLineIndent, 360);
    // Every block from the long paragraph's first piece on, each of its pieces, shows the new left
    // margin.
    for (QTextBlock block = editor.document()->begin().next(); block.isValid(); block = block.next())
        EXPECT_EQ(block.blockFormat().leftMargin(), 24) << block.blockNumber();
}

TEST_F(LongParagraphEditing, ALongTextPastedInsideAPieceIsHeldInPiecesToo)
{
    // The insert point is 4 characters into the second piece, so the pasted text lands inside a
    // piece and not at a seam.
    const int at = seamStart(0) + 4;
    QString expected = wholeText;
    expected.insert(textIndex(at), QString(20000, u'p'));
    caretAt(at);
    editor.insertText(QString(20000, u'p'));
    EXPECT_TRUE(SameText(textNow(), expected));
    for (QTextBlock block = editor.document()->begin(); block.isValid(); block = block.next())
        EXPECT_LE(block.length(), 2 * paragraphPieceCharacters + 300) << block.blockNumber();
}

}  // namespace
