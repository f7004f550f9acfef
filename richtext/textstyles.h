#pragma once

#include <QColor>
#include <QList>
#include <QString>

namespace richtext {

// How a run of text looks, and whether it is a hyperlink. Text items refer to their
// style by its number in the document's style sheet.
struct TextStyle {
    QString fontName = QStringLiteral("Arial");
    qreal pointSize = 10;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    QColor color = QColor(Qt::black);
    QColor backgroundColor;  // invalid: no background of its own
    bool jump = false;       // text of this style is a hyperlink; the item's tag is its target
    QString styleName;
    // A standard style stays in the sheet when no item uses it; styles added on the
    // way (by readers, by hyperlink detection) are not standard and go again.
    bool standard = true;

    // Equal in every font property: everything but the style name and the standard flag.
    bool sameFontAs(const TextStyle& other) const;
    bool operator==(const TextStyle& other) const = default;
};

enum class Alignment { Left, Center, Right, Justify };

// The frame around a paragraph: the sides drawn, with one width and colour for all.
struct ParagraphBorder {
    bool left = false;
    bool top = false;
    bool right = false;
    bool bottom = false;
    int width = 0;    // twips; 0: the thinnest line
    QColor color;     // invalid: automatic (black)
    int spacing = 0;  // twips between the text and the lines

    bool any() const { return left || top || right || bottom; }
    bool operator==(const ParagraphBorder& other) const = default;
};

// How a paragraph is laid out; lengths in twips (1/1440 inch), as RTF gives them.
struct ParagraphStyle {
    Alignment alignment = Alignment::Left;
    int leftIndent = 0;
    int rightIndent = 0;
    int firstLineIndent = 0;  // relative to the left indent; negative for a hanging indent
    int spaceBefore = 0;
    int spaceAfter = 0;
    QColor backgroundColor;  // invalid: no background of its own
    ParagraphBorder border;
    QString styleName;
    bool standard = true;

    // Equal in every layout property: everything but the style name and the standard flag.
    bool sameLayoutAs(const ParagraphStyle& other) const;
    bool operator==(const ParagraphStyle& other) const = default;
};

inline const QString normalTextStyleName = QStringLiteral("Normal text");
inline const QString normalParagraphStyleName = QStringLiteral("Paragraph Style");

// The numbered text and paragraph styles of one document. Style 0 of each kind always
// exists: text style 0 is "Normal text" (Arial, 10 pt, black).
class StyleSheet {
public:
    StyleSheet();

    int textStyleCount() const { return int(textStyles_.size()); }
    // A number outside the sheet gives style 0.
    const TextStyle& textStyle(int number) const;
    void setTextStyle(int number, const TextStyle& style);
    // The number of a style with the same font as the given one, looking at
    // firstCandidate first and then at every style from 0 up; -1 when there is none.
    int findTextStyle(const TextStyle& style, int firstCandidate = 0) const;
    int appendTextStyle(const TextStyle& style);
    // Deletes the styles from the last one down to the given number (never style 0).
    void deleteTextStylesFrom(int first);

    int paragraphStyleCount() const { return int(paragraphStyles_.size()); }
    const ParagraphStyle& paragraphStyle(int number) const;
    void setParagraphStyle(int number, const ParagraphStyle& style);
    int findParagraphStyle(const ParagraphStyle& style, int firstCandidate = 0) const;
    int appendParagraphStyle(const ParagraphStyle& style);
    void deleteParagraphStylesFrom(int first);

    // Keeps only the styles whose numbers are listed as kept (style 0 always stays)
    // and returns the new number of every old one (-1 for deleted styles).
    QList<int> compactTextStyles(const QList<bool>& kept);
    QList<int> compactParagraphStyles(const QList<bool>& kept);

    bool operator==(const StyleSheet& other) const = default;

private:
    QList<TextStyle> textStyles_;
    QList<ParagraphStyle> paragraphStyles_;
};

// The style of a piece of text as readers meet it, mapped to a style number "as
// needed": an existing style with the same font, else a new style that is not
// standard. The same look therefore always gets the same number, and text that looks
// like style 0 gets 0.
int textStyleAsNeeded(StyleSheet& styles, TextStyle style, int firstCandidate = 0);
int paragraphStyleAsNeeded(StyleSheet& styles, ParagraphStyle style, int firstCandidate = 0);

}  // namespace richtext
