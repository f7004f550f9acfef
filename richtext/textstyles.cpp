/*
 * Keeps a document's numbered text and paragraph styles, with style 0 of each kind created by the
 * constructor. The sheet can look up styles by look, ignoring name and standard flag, append
 * styles, cut off the tail and compact with renumbering. Lookups outside the sheet give style 0,
 * and truncation never removes it. The as-needed functions map a look to an existing number or to
 * a new non-standard style.
 */
#include "richtext/textstyles.h"

namespace richtext {

namespace {

// The candidate is tested first, and then every style from 0, so the lowest matching number wins
// unless the candidate matches. A candidate out of range is skipped.
template<typename Style, typename Same>
int findStyle(const QList<Style>& styles, const Style& wanted, int firstCandidate, Same same)
{
    if (firstCandidate >= 0 && firstCandidate < styles.size() && same(styles[firstCandidate], wanted))
        return firstCandidate;
    for (int number = 0; number < styles.size(); ++number) {
        if (same(styles[number], wanted))
            return number;
    }
    return -1;
}

// Style 0 is always kept, and numbers beyond kept count as dropped. For example, with 4 styles and
// kept {false, false, true}, the new numbers are [0, -1, 1, -1].
template<typename Style>
QList<int> compact(QList<Style>& styles, const QList<bool>& kept)
{
    QList<int> newNumbers(styles.size(), -1);
    QList<Style> remaining;
    for (int number = 0; number < styles.size(); ++number) {
        if (number == 0 || (number < kept.size() && kept[number])) {
            newNumbers[number] = int(remaining.size());
            remaining.append(styles[number]);
        }
    }
    styles = remaining;
    return newNumbers;
}

}  // namespace

bool TextStyle::sameFontAs(const TextStyle& other) const
{
    // jump takes part, so hyperlink text never shares a style with plain text of the same font.
    return fontName == other.fontName && pointSize == other.pointSize && bold == other.bold
           && italic == other.italic && underline == other.underline && strikeOut == other.strikeOut
           && color == other.color && backgroundColor == other.backgroundColor && jump == other.jump;
}

bool ParagraphStyle::sameLayoutAs(const ParagraphStyle& other) const
{
    return alignment == other.alignment && leftIndent == other.leftIndent && rightIndent == other.rightIndent
           && firstLineIndent == other.firstLineIndent && spaceBefore == other.spaceBefore
           && spaceAfter == other.spaceAfter && backgroundColor == other.backgroundColor && border == other.border;
}

StyleSheet::StyleSheet()
{
    TextStyle normal;
    normal.styleName = normalTextStyleName;
    textStyles_.append(normal);
    ParagraphStyle paragraph;
    paragraph.styleName = normalParagraphStyleName;
    paragraphStyles_.append(paragraph);
}

const TextStyle& StyleSheet::textStyle(int number) const
{
    // Falls back to style 0, which always exists.
    return number >= 0 && number < textStyles_.size() ? textStyles_[number] : textStyles_[0];
}

void StyleSheet::setTextStyle(int number, const TextStyle& style)
{
    // A number outside the sheet is ignored.
    if (number >= 0 && number < textStyles_.size())
        textStyles_[number] = style;
}

int StyleSheet::findTextStyle(const TextStyle& style, int firstCandidate) const
{
    return findStyle(textStyles_, style, firstCandidate,
                     [](const TextStyle& a, const TextStyle& b) { return a.sameFontAs(b); });
}

int StyleSheet::appendTextStyle(const TextStyle& style)
{
    textStyles_.append(style);
    return int(textStyles_.size()) - 1;
}

void StyleSheet::deleteTextStylesFrom(int first)
{
    // The size is clamped to at least 1, so style 0 stays. For example, with 5 styles, first 2
    // leaves 2 styles and first 0 leaves 1.
    textStyles_.resize(qBound(1, first, int(textStyles_.size())));
}

const ParagraphStyle& StyleSheet::paragraphStyle(int number) const
{
    return number >= 0 && number < paragraphStyles_.size() ? paragraphStyles_[number] : paragraphStyles_[0];
}

void StyleSheet::setParagraphStyle(int number, const ParagraphStyle& style)
{
    if (number >= 0 && number < paragraphStyles_.size())
        paragraphStyles_[number] = style;
}

int StyleSheet::findParagraphStyle(const ParagraphStyle& style, int firstCandidate) const
{
    return findStyle(paragraphStyles_, style, firstCandidate,
                     [](const ParagraphStyle& a, const ParagraphStyle& b) { return a.sameLayoutAs(b); });
}

int StyleSheet::appendParagraphStyle(const ParagraphStyle& style)
{
    paragraphStyles_.append(style);
    return int(paragraphStyles_.size()) - 1;
}

void StyleSheet::deleteParagraphStylesFrom(int first)
{
    paragraphStyles_.resize(qBound(1, first, int(paragraphStyles_.size())));
}

QList<int> StyleSheet::compactTextStyles(const QList<bool>& kept)
{
    return compact(textStyles_, kept);
}

QList<int> StyleSheet::compactParagraphStyles(const QList<bool>& kept)
{
    return compact(paragraphStyles_, kept);
}

// The standard flag is cleared only on the appended copy, so a matching existing style keeps its
// flag and name.
int textStyleAsNeeded(StyleSheet& styles, TextStyle style, int firstCandidate)
{
    const int found = styles.findTextStyle(style, firstCandidate);
    if (found >= 0)
        return found;
    style.standard = false;
    return styles.appendTextStyle(style);
}

// Works like textStyleAsNeeded, comparing layout instead of font.
int paragraphStyleAsNeeded(StyleSheet& styles, ParagraphStyle style, int firstCandidate)
{
    const int found = styles.findParagraphStyle(style, firstCandidate);
    if (found >= 0)
        return found;
    style.standard = false;
    return styles.appendParagraphStyle(style);
}

}  // namespace richtext
