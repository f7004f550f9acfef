#pragma once

#include <QString>
#include <QStringView>
#include <QTextBlock>
#include <QTextFormat>

#include <QList>

#include <utility>

class QTextCursor;
class QTextDocument;

namespace richtext {

// Qt lays a paragraph out in one go, however long it is, and lays all of it out again
// after every key typed into it: a paragraph of megabytes (minified JSON, base64 data,
// a long log line) would hold the window for seconds. A view therefore holds a long
// paragraph as a row of blocks, pieces of about this many characters. Every piece but
// the first is marked as continuing the paragraph, so that the text and the items read
// back from the view have no break where two pieces meet: on screen the seam looks like
// one more wrapped line.
inline constexpr int paragraphPieceCharacters = 2048;

// How much of text goes into a piece that has room for this many characters more: all
// of it when the rest is no longer than a word past the room; else up to and including
// a blank near the room's end, so that pieces meet where a line may wrap anyway; else
// just the room. A character is never cut from its low surrogate or its marks.
qsizetype pieceLength(QStringView text, qsizetype room);

// Whether a block is a piece that continues the paragraph of the block before it.
bool continuesParagraph(const QTextBlock& block);
bool continuesParagraph(const QTextBlockFormat& format);

// The format of one piece of a paragraph: the paragraph's own, with its space before and
// first-line indent only on the first piece and its space after only on the last.
// Every piece carries the paragraph's own values too, so any piece tells them.
QTextBlockFormat pieceFormat(const QTextBlockFormat& paragraph, bool continuation, bool continued);
// The format of the paragraph a block of this format is a piece of.
QTextBlockFormat paragraphFormat(const QTextBlockFormat& piece);

// The first and the last piece of the paragraph a block belongs to.
QTextBlock firstPiece(QTextBlock block);
QTextBlock lastPiece(QTextBlock block);

// Gives each block from first to last, and the block before and after them, the piece
// format that its place calls for as its neighbours now stand: for after an edit that
// split, joined or moved pieces.
void refitPieces(QTextCursor& editing, const QTextBlock& first, const QTextBlock& last);

// The text of a view, taken on the window's thread in a time that grows only with the
// number of blocks, and turned into the document's text on any thread.
class ViewText {
public:
    explicit ViewText(const QTextDocument& view);

    // The whole text as documentText gives it: CR LF between paragraphs and at line
    // breaks, pieces joined, pictures left out.
    QString documentText() const;
    // The first occurrence of a term, without regard to case, as view positions (its
    // start and its end); {-1, -1} when there is none. Found across the seams of pieces.
    std::pair<int, int> find(const QString& term) const;

private:
    QString raw_;       // the view's raw text: a paragraph separator before every block but the first
    QList<int> seams_;  // the positions of the separators before pieces, ascending
};

}  // namespace richtext
