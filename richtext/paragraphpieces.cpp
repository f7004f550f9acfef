/*
 * Keeps a long paragraph of a view as a row of blocks and undoes the split when the text is read
 * back. pieceLength chooses where a piece ends, pieceFormat moves a paragraph's space before,
 * first-line indent and space after into their paragraph-value properties, and paragraphFormat
 * moves them back, so the two undo each other. refitPieces rebuilds the formats of the blocks
 * around an edit from those saved values. ViewText copies the raw text and the seam positions
 * once; documentText and find then work on that copy alone.
 */
#include "richtext/paragraphpieces.h"

#include "richtext/textdocumentbridge.h"

#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace richtext {

namespace {

// About the longest word that is worth keeping whole in one piece.
constexpr qsizetype wordReach = 256;

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

// The lengths that only the first or only the last piece of a paragraph lays out, with
// the property that keeps the paragraph's own value meanwhile.
struct OverriddenLength {
    int property;
    int paragraphValue;
};
constexpr OverriddenLength spaceBefore{QTextFormat::BlockTopMargin, ParagraphSpaceBeforeProperty};
constexpr OverriddenLength firstLineIndent{QTextFormat::TextIndent, ParagraphFirstLineIndentProperty};
constexpr OverriddenLength spaceAfter{QTextFormat::BlockBottomMargin, ParagraphSpaceAfterProperty};
constexpr OverriddenLength overriddenLengths[] = {spaceBefore, firstLineIndent, spaceAfter};

// A paragraph without this length is left alone, so paragraphFormat finds no saved value and
// restores nothing.
void layOutWithout(QTextBlockFormat& piece, const QTextBlockFormat& paragraph, const OverriddenLength& length)
{
    if (!paragraph.hasProperty(length.property))
        return;
    piece.setProperty(length.paragraphValue, paragraph.property(length.property));
    piece.setProperty(length.property, qreal(0));
}

}  // namespace

qsizetype pieceLength(QStringView text, qsizetype room)
{
    if (text.size() <= room + wordReach)
        return text.size();
    room = std::max<qsizetype>(room, 1);
    // Backward first, down to a word's reach before the room: the blank ends this piece. With room
    // 2048 and the only nearby blank at index 2000, this returns 2001.
    for (qsizetype end = room; end > std::max<qsizetype>(0, room - wordReach); --end) {
        if (isBlank(text[end - 1]))
            return end;
    }
    // Only past the room, up to a word's reach, when no blank came before it.
    for (qsizetype end = room + 1; end <= room + wordReach; ++end) {
        if (isBlank(text[end - 1]))
            return end;
    }
    // No blank in reach: text[end] would start the next piece, so step back while it is a low
    // surrogate or a mark; if that reaches the start, cut at the room anyway.
    qsizetype end = room;
    while (end > 0 && (text[end].isLowSurrogate() || text[end].isMark()))
        --end;
    return end > 0 ? end : room;
}

bool continuesParagraph(const QTextBlockFormat& format)
{
    return format.boolProperty(ParagraphPieceProperty);
}

bool continuesParagraph(const QTextBlock& block)
{
    return block.isValid() && continuesParagraph(block.blockFormat());
}

QTextBlockFormat pieceFormat(const QTextBlockFormat& paragraph, bool continuation, bool continued)
{
    QTextBlockFormat piece = paragraph;
    // A continuation piece also carries the marker, so continuesParagraph tells it apart.
    if (continuation) {
        piece.setProperty(ParagraphPieceProperty, true);
        layOutWithout(piece, paragraph, spaceBefore);
        layOutWithout(piece, paragraph, firstLineIndent);
    }
    if (continued)
        layOutWithout(piece, paragraph, spaceAfter);
    return piece;
}

QTextBlockFormat paragraphFormat(const QTextBlockFormat& piece)
{
    QTextBlockFormat paragraph = piece;
    paragraph.clearProperty(ParagraphPieceProperty);
    for (const OverriddenLength& length : overriddenLengths) {
        if (!piece.hasProperty(length.paragraphValue))
            continue;
        paragraph.setProperty(length.property, piece.property(length.paragraphValue));
        paragraph.clearProperty(length.paragraphValue);
    }
    return paragraph;
}

QTextBlock firstPiece(QTextBlock block)
{
    // Stops at the document's first block even if that block is marked.
    while (continuesParagraph(block) && block.previous().isValid())
        block = block.previous();
    return block;
}

QTextBlock lastPiece(QTextBlock block)
{
    while (continuesParagraph(block.next()))
        block = block.next();
    return block;
}

void refitPieces(QTextCursor& editing, const QTextBlock& first, const QTextBlock& last)
{
    // The blocks just outside the edit are refitted too, since whether they continue or are
    // continued may have changed.
    const QTextBlock end = last.next().isValid() ? last.next() : last;
    for (QTextBlock block = first.previous().isValid() ? first.previous() : first; block.isValid();
         block = block.next()) {
        const QTextBlockFormat fitting = pieceFormat(paragraphFormat(block.blockFormat()), continuesParagraph(block),
                                                     continuesParagraph(block.next()));
        // Each format is rebuilt from the saved paragraph values, so refitting twice changes
        // nothing; blocks that already fit are not touched.
        if (fitting != block.blockFormat()) {
            editing.setPosition(block.position());
            editing.setBlockFormat(fitting);
        }
        if (block == end)
            break;
    }
}

ViewText::ViewText(const QTextDocument& view) : raw_(view.toRawText())
{
    for (QTextBlock block = view.begin(); block.isValid(); block = block.next()) {
        // The separator before a block stands at its position minus one in the raw text.
        if (continuesParagraph(block))
            seams_.append(block.position() - 1);
    }
}

QString ViewText::documentText() const
{
    // An upper bound, since each separator may become CR LF; seams and pictures write less, and
    // truncate trims the rest.
    QString text(raw_.size() + raw_.count(QChar::ParagraphSeparator) + raw_.count(QChar::LineSeparator),
                 Qt::Uninitialized);
    QChar* out = text.data();
    auto seam = seams_.cbegin();
    for (qsizetype at = 0; at < raw_.size(); ++at) {
        const QChar c = raw_[at];
        switch (c.unicode()) {
        case QChar::ParagraphSeparator:
            // Seams are ascending and met in order, so one iterator, moved in step with the scan,
            // is enough.
            if (seam != seams_.cend() && *seam == at) {
                ++seam;
                break;
            }
            [[fallthrough]];
        case QChar::LineSeparator:
            *out++ = u'\r';
            *out++ = u'\n';
            break;
        case QChar::ObjectReplacementCharacter:
            break;
        default:
            *out++ = c;
        }
    }
    text.truncate(out - text.constData());
    return text;
}

std::pair<int, int> ViewText::find(const QString& term) const
{
    if (term.isEmpty())
        return {-1, -1};
    QString joined;
    if (seams_.isEmpty()) {
        joined = raw_;
    } else {
        // Each seam's separator is dropped, so a term can match across two pieces.
        joined.reserve(raw_.size() - seams_.size());
        qsizetype from = 0;
        for (const int seam : seams_) {
            joined += QStringView(raw_).sliced(from, seam - from);
            from = seam + 1;
        }
        joined += QStringView(raw_).sliced(from);
    }
    const qsizetype found = joined.indexOf(term, 0, Qt::CaseInsensitive);
    if (found < 0)
        return {-1, -1};
    // The view position of a character of the joined text: seam i took the character
    // that now stands at seams_[i] - i of the joined text.
    const auto inView = [this](qsizetype joinedPosition) {
        qsizetype before = 0;
        // With seams at 10 and 20, joined position 19 passes both tests (10 ≤ 19, 19 ≤ 19) and
        // maps to view position 21.
        while (before < seams_.size() && seams_[before] - before <= joinedPosition)
            ++before;
        return int(joinedPosition + before);
    };
    // The end is the last character's view position plus one, so a seam right after the match is
    // not counted in.
    return {inView(found), inView(found + term.size() - 1) + 1};
}

}  // namespace richtext
