/*
 * Parses RTF bytes into a Document with its styles and information. parse() walks the input byte
 * by byte, splitting it into braces, control words and symbols, and runs of text. A stack of
 * GroupState copies undoes formatting when each group closes. The group's destination decides
 * whether text feeds the font table, the colour table, the information fields, a field
 * instruction, a picture or the document. Text bytes wait undecoded until a control word or group
 * boundary decodes them in the current font's code page. Runs of equal format become text items,
 * paragraphs go to the document or to a cell of the open table at their level, and limits on
 * depth, size and padding bound the work done on damaged input.
 */
#include "richtext/rtfreader.h"

#include "richtext/rtfcodepages.h"

#include <QHash>

namespace richtext {

namespace {

// Limits that no real writer comes near; beyond them a damaged or hostile input is
// read no further down (its deeper groups are skipped) instead of exhausting memory.
constexpr int maximumGroupDepth = 1000;
// Deepest table level read. level() clamps to it, and the per-level row definitions hold one slot
// per level up to it.
constexpr int maximumTableNesting = 8;
// Also bounds spacing, row left, cell edges, border spacing and picture goal sizes, so no later
// sum overflows an int.
constexpr int maximumIndent = 100000;  // twips, about 1.7 metres
constexpr int maximumBorderWidth = 255;  // twips, as word processors allow
// The short rows of a table are padded to its widest row. A row that would make the
// table hold more than this many times the cells read starts a new table instead.
constexpr int maximumPaddingFactor = 4;

// Where the text of the current group goes. Skip drops text and nearly all control words until the
// group that set it closes. Since the destination lives in GroupState, popping the group restores
// the one before.
enum class Destination {
    Text,
    Skip,
    FontTable,
    ColourTable,
    Info,
    Title,
    Author,
    Comments,
    FieldInstruction,
    Picture,
};

// The control words the reader acts on. keywords() maps several spellings onto one value, for
// example every underline variant onto Underline.
enum class Keyword {
    Unknown,
    // header and tables of the document
    Rtf, Ansi, AnsiCodePage, DefaultFont, FontTable, FontCharset, FontCodePage, ColourTable, Red, Green, Blue,
    Info, Title, Author, Comments, UnicodeSkip, Unicode, Bin,
    // destinations
    SkippedDestination, Field, FieldInstruction, FieldResult, Picture, ShapePicture, NonShapePicture,
    Object, ObjectResult, UnicodePair, UnicodePairUnicode, NestedTableProperties,
    // character formatting
    Plain, Font, FontSize, Bold, Italic, Underline, UnderlineNone, StrikeOut, DoubleStrikeOut, Colour,
    Background, Hidden,
    // paragraphs
    ParagraphDefault, AlignLeft, AlignCenter, AlignRight, AlignJustify, LeftIndent, RightIndent,
    FirstLineIndent, SpaceBefore, SpaceAfter, InTable, TableLevel, Paragraph, Line, Page, Section,
    ParagraphBackground, BorderBox, BorderTop, BorderBottom, BorderLeft, BorderRight, BorderNone, BorderWidth,
    BorderColour, BorderSpacing, OtherBorder,
    // tables
    RowDefaults, RowLeft, CellRight, MergeFirst, MergeContinue, VerticalMergeFirst, VerticalMergeContinue,
    Cell, NestedCell, Row, NestedRow,
    // pictures
    PngBlip, JpegBlip, OpaquePictureType, PictureWidth, PictureHeight, PictureGoalWidth, PictureGoalHeight,
    PictureScaleX, PictureScaleY,
    // special characters
    Tab, EmDash, EnDash, Bullet, LeftQuote, RightQuote, LeftDoubleQuote, RightDoubleQuote, EmSpace, EnSpace,
    QuarterEmSpace, ZeroWidthJoiner, ZeroWidthNonJoiner, LeftToRightMark, RightToLeftMark,
};

// Built once on first use. Opaque picture type names are inserted after the fixed words, so any of
// those names resolves to OpaquePictureType.
const QHash<QByteArray, Keyword>& keywords()
{
    static const QHash<QByteArray, Keyword> table = [] {
        QHash<QByteArray, Keyword> words = {
        {"rtf", Keyword::Rtf}, {"ansi", Keyword::Ansi}, {"ansicpg", Keyword::AnsiCodePage},
        {"deff", Keyword::DefaultFont}, {"fonttbl", Keyword::FontTable}, {"fcharset", Keyword::FontCharset},
        {"cpg", Keyword::FontCodePage}, {"colortbl", Keyword::ColourTable}, {"red", Keyword::Red},
        {"green", Keyword::Green}, {"blue", Keyword::Blue}, {"info", Keyword::Info}, {"title", Keyword::Title},
        {"author", Keyword::Author}, {"doccomm", Keyword::Comments}, {"uc", Keyword::UnicodeSkip},
        {"u", Keyword::Unicode}, {"bin", Keyword::Bin},
        // Destinations whose content is no document text.
        {"stylesheet", Keyword::SkippedDestination}, {"header", Keyword::SkippedDestination},
        {"headerl", Keyword::SkippedDestination}, {"headerr", Keyword::SkippedDestination},
        {"headerf", Keyword::SkippedDestination}, {"footer", Keyword::SkippedDestination},
        {"footerl", Keyword::SkippedDestination}, {"footerr", Keyword::SkippedDestination},
        {"footerf", Keyword::SkippedDestination}, {"footnote", Keyword::SkippedDestination},
        {"annotation", Keyword::SkippedDestination}, {"ftnsep", Keyword::SkippedDestination},
        {"ftnsepc", Keyword::SkippedDestination}, {"aftnsep", Keyword::SkippedDestination},
        {"aftnsepc", Keyword::SkippedDestination}, {"revtbl", Keyword::SkippedDestination},
        {"filetbl", Keyword::SkippedDestination}, {"listtable", Keyword::SkippedDestination},
        {"listoverridetable", Keyword::SkippedDestination}, {"xe", Keyword::SkippedDestination},
        {"tc", Keyword::SkippedDestination}, {"txe", Keyword::SkippedDestination},
        {"template", Keyword::SkippedDestination}, {"nonesttables", Keyword::SkippedDestination},
        {"field", Keyword::Field}, {"fldinst", Keyword::FieldInstruction}, {"fldrslt", Keyword::FieldResult},
        {"pict", Keyword::Picture}, {"shppict", Keyword::ShapePicture}, {"nonshppict", Keyword::NonShapePicture},
        {"object", Keyword::Object}, {"result", Keyword::ObjectResult}, {"upr", Keyword::UnicodePair},
        {"ud", Keyword::UnicodePairUnicode}, {"nesttableprops", Keyword::NestedTableProperties},
        {"plain", Keyword::Plain}, {"f", Keyword::Font}, {"fs", Keyword::FontSize}, {"b", Keyword::Bold},
        {"i", Keyword::Italic}, {"ul", Keyword::Underline}, {"uld", Keyword::Underline},
        {"uldb", Keyword::Underline}, {"uldash", Keyword::Underline}, {"uldashd", Keyword::Underline},
        {"uldashdd", Keyword::Underline}, {"ulhwave", Keyword::Underline}, {"ulth", Keyword::Underline},
        {"ulw", Keyword::Underline}, {"ulwave", Keyword::Underline}, {"ululdbwave", Keyword::Underline},
        {"ulnone", Keyword::UnderlineNone}, {"strike", Keyword::StrikeOut},
        {"striked", Keyword::DoubleStrikeOut}, {"cf", Keyword::Colour}, {"cb", Keyword::Background},
        {"chcbpat", Keyword::Background}, {"highlight", Keyword::Background}, {"v", Keyword::Hidden},
        {"pard", Keyword::ParagraphDefault}, {"ql", Keyword::AlignLeft}, {"qc", Keyword::AlignCenter},
        {"qr", Keyword::AlignRight}, {"qj", Keyword::AlignJustify}, {"qd", Keyword::AlignJustify},
        {"li", Keyword::LeftIndent}, {"lin", Keyword::LeftIndent}, {"ri", Keyword::RightIndent},
        {"rin", Keyword::RightIndent}, {"fi", Keyword::FirstLineIndent}, {"sb", Keyword::SpaceBefore},
        {"sa", Keyword::SpaceAfter}, {"intbl", Keyword::InTable}, {"itap", Keyword::TableLevel},
        {"cbpat", Keyword::ParagraphBackground}, {"box", Keyword::BorderBox}, {"brdrt", Keyword::BorderTop},
        {"brdrb", Keyword::BorderBottom}, {"brdrl", Keyword::BorderLeft}, {"brdrr", Keyword::BorderRight},
        {"brdrnone", Keyword::BorderNone}, {"brdrnil", Keyword::BorderNone}, {"brdrw", Keyword::BorderWidth},
        {"brdrcf", Keyword::BorderColour}, {"brsp", Keyword::BorderSpacing},
        // Borders of other things, whose width and colour words follow them.
        {"clbrdrt", Keyword::OtherBorder}, {"clbrdrb", Keyword::OtherBorder}, {"clbrdrl", Keyword::OtherBorder},
        {"clbrdrr", Keyword::OtherBorder}, {"trbrdrt", Keyword::OtherBorder}, {"trbrdrb", Keyword::OtherBorder},
        {"trbrdrl", Keyword::OtherBorder}, {"trbrdrr", Keyword::OtherBorder}, {"trbrdrh", Keyword::OtherBorder},
        {"trbrdrv", Keyword::OtherBorder}, {"chbrdr", Keyword::OtherBorder}, {"pgbrdrt", Keyword::OtherBorder},
        {"pgbrdrb", Keyword::OtherBorder}, {"pgbrdrl", Keyword::OtherBorder}, {"pgbrdrr", Keyword::OtherBorder},
        {"par", Keyword::Paragraph}, {"line", Keyword::Line}, {"page", Keyword::Page}, {"sect", Keyword::Section},
        {"trowd", Keyword::RowDefaults}, {"trleft", Keyword::RowLeft}, {"cellx", Keyword::CellRight},
        {"clmgf", Keyword::MergeFirst}, {"clmrg", Keyword::MergeContinue},
        {"clvmgf", Keyword::VerticalMergeFirst}, {"clvmrg", Keyword::VerticalMergeContinue},
        {"cell", Keyword::Cell}, {"nestcell", Keyword::NestedCell}, {"row", Keyword::Row},
        {"nestrow", Keyword::NestedRow}, {"pngblip", Keyword::PngBlip}, {"jpegblip", Keyword::JpegBlip},
        {"picw", Keyword::PictureWidth}, {"pich", Keyword::PictureHeight},
        {"picwgoal", Keyword::PictureGoalWidth}, {"pichgoal", Keyword::PictureGoalHeight},
        {"picscalex", Keyword::PictureScaleX}, {"picscaley", Keyword::PictureScaleY},
        {"tab", Keyword::Tab}, {"emdash", Keyword::EmDash}, {"endash", Keyword::EnDash},
        {"bullet", Keyword::Bullet}, {"lquote", Keyword::LeftQuote}, {"rquote", Keyword::RightQuote},
        {"ldblquote", Keyword::LeftDoubleQuote}, {"rdblquote", Keyword::RightDoubleQuote},
        {"emspace", Keyword::EmSpace}, {"enspace", Keyword::EnSpace}, {"qmspace", Keyword::QuarterEmSpace},
        {"zwj", Keyword::ZeroWidthJoiner}, {"zwnj", Keyword::ZeroWidthNonJoiner},
        {"ltrmark", Keyword::LeftToRightMark}, {"rtlmark", Keyword::RightToLeftMark},
        };
        for (const QByteArray& type : opaquePictureTypes())
            words.insert(type, Keyword::OpaquePictureType);
        return words;
    }();
    return table;
}

// The character look of a run. deliver compares it with == to decide whether new text continues
// the current run.
struct CharacterFormat {
    int font = -1;  // -1: the default font
    // 24 half points is 12 points; textStyleOf halves it.
    int halfPoints = 24;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    bool hidden = false;
    int colour = 0;      // index into the colour table; 0: automatic
    int background = 0;  // 0: none

    bool operator==(const CharacterFormat& other) const = default;
};

// Paragraph look and table membership. It lives in GroupState, so a group may change it for its
// own paragraphs only.
struct ParagraphFormat {
    ParagraphStyle style;
    bool inTable = false;
    int tableLevel = 0;  // \itap; 0: not given
    int background = 0;    // index into the colour table; 0: none
    int borderColour = 0;  // 0: automatic
    // The border words that follow describe this paragraph's border (a side word came
    // last), not a cell's or the page's.
    bool describingBorder = false;
    // The sides the following border words are about.
    ParagraphBorder sides;

    // 0 outside tables. Inside one, \itap is clamped to 1..maximumTableNesting, so \intbl without
    // \itap gives level 1 and \itap12 gives 8.
    int level() const { return inTable ? qBound(1, tableLevel, maximumTableNesting) : 0; }
};

// Copied whole by openGroup and dropped by closeGroup, which is how RTF's scoping of formatting
// within braces is kept.
struct GroupState {
    CharacterFormat character;
    ParagraphFormat paragraph;
    Destination destination = Destination::Text;
    // The destination a \ud or \result group returns to inside \upr or \object.
    Destination resumeDestination = Destination::Text;
    int unicodeSkip = 1;
    bool inLink = false;
    QString linkTarget;
};

// One entry of the font table, keyed in fonts_ by its \f number.
struct Font {
    QString name;
    int codePage = 0;  // 0: the document's
};

// One \cellx of a row definition: its right edge, plus the merge flags of the words read before
// it.
struct CellDefinition {
    int right = 0;
    bool mergeContinue = false;
    bool verticalMergeFirst = false;
    bool verticalMergeContinue = false;
};

// Collects one table level. Paragraphs go to cellItems, \cell moves them into row, and \row turns
// row into a TableRow of table.
struct TableBuilder {
    TableItem table;
    QList<TableCell> row;       // the cells of the row being read
    ItemList cellItems;         // the finished paragraphs of the cell being read
    // Per column: the row of the cell a vertical merge extends, or -1.
    QList<int> verticalOrigin = QList<int>(maximumTableColumns, -1);
    qsizetype cellsRead = 0;  // in the table's rows, before padding
    qsizetype widestRow = 0;

    // Whether a row of this many cells would make padding cost far more than the cells read.
    bool wouldBePaddedTooMuch(qsizetype rowCells) const
    {
        // Counts the positions the table would hold once every row is padded to the widest.
        // Example: 9 rows of one cell (cellsRead 9, widestRow 1) and a new row of 10: positions
        // are 10 × 10 = 100 and the limit is 4 × (9 + 10) = 76. This returns true, and endRow
        // starts a new table with the wide row.
        const qsizetype positions = (table.rows.size() + 1) * std::max(widestRow, rowCells);
        return positions > maximumPaddingFactor * (cellsRead + rowCells);
    }
};

// A \field being read. groupDepth is the depth at which \field was read; closeGroup drops the
// field once that group closes.
struct Field {
    int groupDepth = 0;
    QString instruction;
};

// A \pict being read. width and height are \picw and \pich; goal sizes and scale percents set the
// shown size. highNibble holds the first hex digit of a pair, or -1.
struct PictureBuilder {
    int groupDepth = 0;
    PictureItem picture;
    int width = 0;
    int height = 0;
    int goalWidth = 0;
    int goalHeight = 0;
    int scaleX = 100;
    int scaleY = 100;
    int highNibble = -1;
};

// Returns -1 for anything that is not a hex digit, which callers use both to stop and to skip
// damage.
int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// ASCII only. A control word's name ends at the first byte that is not a letter.
bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The target of a HYPERLINK field instruction: its first argument, with the anchor
// of a \l switch after "#"; nothing for other fields.
std::optional<QString> hyperlinkTarget(const QString& instruction)
{
    // Splits the instruction into words. Double quotes or curly quotes group spaces into one word,
    // and a backslash inside quotes takes the next character literally.
    QStringList words;
    QString word;
    bool quoted = false;
    bool hasWord = false;
    for (qsizetype i = 0; i < instruction.size(); ++i) {
        const QChar c = instruction[i];
        if (quoted) {
            if (c == u'\\' && i + 1 < instruction.size()) {
                word += instruction[++i];
            } else if (c == u'"' || c == QChar(0x201D)) {
                quoted = false;
            } else {
                word += c;
            }
        } else if (c == u'"' || c == QChar(0x201C)) {
            // hasWord is set at the opening quote, so an empty quoted argument still counts as a
            // word.
            quoted = true;
            hasWord = true;
        } else if (c.isSpace()) {
            if (hasWord)
                words.append(word);
            word.clear();
            hasWord = false;
        } else {
            word += c;
            hasWord = true;
        }
    }
    if (hasWord)
        words.append(word);
    // Any field other than HYPERLINK, in any letter case, is no link.
    if (words.isEmpty() || words.front().compare(QLatin1String("HYPERLINK"), Qt::CaseInsensitive) != 0)
        return std::nullopt;

    QString target;
    QString anchor;
    // \l takes the next word as the anchor, and \o and \t consume their argument. Other
    // two-character switches are passed over alone. Only the first plain word becomes the target.
    for (qsizetype i = 1; i < words.size(); ++i) {
        const QString& argument = words[i];
        if (argument.size() == 2 && argument.startsWith(u'\\')) {
            const QChar option = argument[1].toLower();
            if (option == u'l' && i + 1 < words.size())
                anchor = words[++i];
            else if ((option == u'o' || option == u't') && i + 1 < words.size())
                ++i;
        } else if (target.isEmpty()) {
            target = argument;
        }
    }
    // Example: HYPERLINK "notes" \l "part2" gives notes#part2, and HYPERLINK \l "part2" gives
    // #part2.
    if (!anchor.isEmpty())
        target += u'#' + anchor;
    // A HYPERLINK with no arguments still yields a link, with an empty target.
    return target;
}

// Used once per input: readRtf constructs it and calls parse() once.
class RtfParser {
public:
    // data_ refers to the caller's array, which must outlive the parser. The root GroupState makes
    // state() valid before any brace; the outermost {\rtf group is depth 1.
    RtfParser(const QByteArray& rtf, const StyleSheet& styles) : data_(rtf), end_(rtf.size())
    {
        document_.styles = styles;
        groups_.append(GroupState());
    }

    std::optional<Document> parse();

private:
    GroupState& state() { return groups_.last(); }
    // 0 outside every brace, 1 inside {\rtf.
    int depth() const { return int(groups_.size()) - 1; }

    void openGroup();
    void closeGroup();
    void readControl();
    void controlWord(const QByteArray& word, bool hasParameter, int parameter);
    void controlSymbol(char symbol);
    void text(const char* bytes, qsizetype count);
    void byte(char value);
    void character(char16_t value);
    void binary(int count);

    void setDestination(Destination destination) { state().destination = destination; }
    void flushBytes();
    void deliver(const QString& text);
    void flushRun();
    QString fontName(int font) const;
    int codePage() const;
    int textStyleOf(const CharacterFormat& format, bool link);
    QColor colour(int index) const;

    void addItem(Item item);
    Item emptyLine(const CharacterFormat& format, bool link);
    void lineBreak();
    void endParagraph(bool evenWhenEmpty);
    ItemList& containerAt(int level);
    void enterLevel(int level);
    void closeTable();
    void storeTable(int level);
    void endCell(int level);
    void endRow(int level);
    int rowLevel() const;

    void finishPicture();
    void finishFontName();

    const QByteArray& data_;
    qsizetype position_ = 0;
    const qsizetype end_;
    Document document_;
    QList<GroupState> groups_;
    // While nonzero, braces only adjust this count, and text and control words are ignored; \bin
    // is still stepped over.
    int skippedDepth_ = 0;  // groups deeper than the limit, being skipped
    bool starred_ = false;  // the next control word follows \*
    int unicodeSkipLeft_ = 0;

    // Undecoded text bytes. They are decoded with the code page in force at flush time, which is
    // why every control word and group change flushes them first.
    QByteArray pendingBytes_;
    // The current run's text and look. flushRun turns it into an item, merged into the previous
    // item when the style and tag match.
    QString runText_;
    CharacterFormat runFormat_;
    bool runLink_ = false;
    QString runTarget_;
    // Maps a key built from the run's look to its text style number, so textStyleAsNeeded is not
    // asked again for the same look.
    QHash<QString, int> styleCache_;

    // Items of the paragraph being read. endParagraph places them at the document level or in a
    // cell.
    ItemList paragraph_;
    // A \line was read and nothing has followed it yet. The next item gets lineBreakBefore, or an
    // empty line is added in its place.
    bool lineBreakPending_ = false;
    // The formatting in force where the pending line break was read: the empty line
    // it leaves at the start of a paragraph has this look.
    CharacterFormat lineBreakFormat_;
    bool lineBreakInLink_ = false;
    QList<TableBuilder> tables_;  // one for each open table level
    // Row definitions and \trleft per table level. rowLevel() always gives at least 1, and endRow
    // clamps to maximumTableNesting.
    QList<QList<CellDefinition>> rowDefinitions_ = QList<QList<CellDefinition>>(maximumTableNesting + 1);
    QList<int> rowLeft_ = QList<int>(maximumTableNesting + 1, 0);
    // Merge flags read since the last \cellx. They attach to the next \cellx.
    CellDefinition pendingCell_;

    QHash<int, Font> fonts_;
    // The \f number of the font table entry being described. \fcharset, \cpg and the name apply to
    // it.
    int currentFont_ = 0;
    QString currentFontName_;
    int defaultFont_ = 0;
    // The document's code page, used whenever the font gives none.
    int ansiCodePage_ = 1252;
    QList<QColor> colours_;
    // Components of the colour table entry being read. colourGiven_ tells an entry with no colour
    // words (automatic) from black.
    int red_ = 0, green_ = 0, blue_ = 0;
    bool colourGiven_ = false;

    // Stack of open fields. The innermost one collects the instruction and turns its result into a
    // link.
    QList<Field> fields_;
    // At most one picture is read at a time; a \pict inside an open one is skipped.
    std::optional<PictureBuilder> picture_;
};

std::optional<Document> RtfParser::parse()
{
    qsizetype start = 0;
    // A UTF-8 byte order mark and leading blanks are allowed before {\rtf; anything else there
    // makes the input not RTF.
    if (data_.startsWith("\xEF\xBB\xBF"))
        start = 3;
    while (start < end_ && (data_[start] == ' ' || data_[start] == '\t' || data_[start] == '\r' || data_[start] == '\n'))
        ++start;
    if (!QByteArrayView(data_).sliced(start).startsWith("{\\rtf"))
        return std::nullopt;
    position_ = start;

    const char* bytes = data_.constData();
    while (position_ < end_) {
        const char c = bytes[position_];
        if (c == '{') {
            ++position_;
            openGroup();
        } else if (c == '}') {
            ++position_;
            closeGroup();
            // Stops where the outermost group closes, unless that brace closed a group that was
            // skipped for depth.
            if (depth() == 0 && !skippedDepth_)
                break;  // the end of the document; what follows it is no part of it
        } else if (c == '\\') {
            readControl();
        } else if (c == '\r' || c == '\n') {
            ++position_;
        } else {
            // Takes bytes up to the next brace, backslash or line end in one call. Bare CR and LF
            // are never text in RTF.
            const qsizetype first = position_;
            while (position_ < end_) {
                const char next = bytes[position_];
                if (next == '{' || next == '}' || next == '\\' || next == '\r' || next == '\n')
                    break;
                ++position_;
            }
            if (!skippedDepth_)
                text(bytes + first, position_ - first);
        }
    }
    // A truncated file ends every open group here.
    while (depth() > 0)
        closeGroup();
    // Finishing steps in order: bytes to the run, the run to the paragraph, the paragraph to its
    // container. Then tables close innermost first, so each lands in the cell or document that
    // holds it.
    flushBytes();
    flushRun();
    // A trailing paragraph without \par is kept only when it holds something.
    if (!paragraph_.isEmpty() || lineBreakPending_)
        endParagraph(false);
    while (!tables_.isEmpty())
        closeTable();
    normalizeItems(document_.items, document_.styles);
    return std::move(document_);
}

void RtfParser::openGroup()
{
    unicodeSkipLeft_ = 0;
    starred_ = false;
    // Past the depth limit, no state is pushed; the count alone tracks the skipped braces until
    // they balance.
    if (skippedDepth_ || depth() >= maximumGroupDepth) {
        ++skippedDepth_;
        return;
    }
    // Bytes before the brace are decoded in the outer group's font before the copy can change it.
    flushBytes();
    // The new group starts as a copy of the enclosing one.
    groups_.append(groups_.last());
}

void RtfParser::closeGroup()
{
    unicodeSkipLeft_ = 0;
    starred_ = false;
    if (skippedDepth_) {
        --skippedDepth_;
        return;
    }
    if (depth() == 0)
        return;  // an unbalanced closing brace
    flushBytes();
    const Destination closing = state().destination;
    // A font table that ends without a final ';' still records its last font name.
    if (closing == Destination::FontTable && !currentFontName_.isEmpty())
        finishFontName();
    groups_.removeLast();
    // groupDepth is the depth of the group where \pict was read, so the picture is finished once
    // that group has been popped. Example: {\pict at depth 2 sets groupDepth 2; its closing brace
    // leaves depth 1, which is below 2.
    if (picture_ && depth() < picture_->groupDepth)
        finishPicture();
    // Fields whose group has closed are dropped, innermost first.
    while (!fields_.isEmpty() && depth() < fields_.last().groupDepth)
        fields_.removeLast();
}

void RtfParser::readControl()
{
    const char* bytes = data_.constData();
    ++position_;  // the backslash
    if (position_ >= end_)
        return;
    const char first = bytes[position_];
    // A control symbol is the backslash and one non-letter byte.
    if (!isLetter(first)) {
        ++position_;
        if (skippedDepth_)
            return;
        // \'hh gives one byte in the current code page. With fewer than two hex digits nothing is
        // emitted, but the digits read are consumed.
        if (first == '\'') {
            int value = 0;
            int digits = 0;
            while (digits < 2 && position_ < end_ && hexValue(bytes[position_]) >= 0) {
                value = value * 16 + hexValue(bytes[position_++]);
                ++digits;
            }
            if (digits == 2)
                byte(char(value));
            return;
        }
        controlSymbol(first);
        return;
    }

    const qsizetype wordStart = position_;
    while (position_ < end_ && isLetter(bytes[position_]))
        ++position_;
    // Refers into data_ without a copy, so anything kept beyond this call must copy it.
    const QByteArray word = QByteArray::fromRawData(bytes + wordStart, position_ - wordStart);
    bool hasParameter = false;
    bool negative = false;
    qint64 parameter = 0;
    // A minus sign counts only when a digit follows, so \li- has no parameter.
    if (position_ < end_ && bytes[position_] == '-' && position_ + 1 < end_ && isDigit(bytes[position_ + 1])) {
        negative = true;
        ++position_;
    }
    while (position_ < end_ && isDigit(bytes[position_])) {
        hasParameter = true;
        // Accumulation stops at INT_MAX, so \li99999999999 becomes INT_MAX, which indent() then
        // clamps to 100000. The remaining digits are still consumed.
        if (parameter < INT_MAX)
            parameter = parameter * 10 + (bytes[position_] - '0');
        ++position_;
    }
    // One space after a control word is its delimiter, not text.
    if (position_ < end_ && bytes[position_] == ' ')
        ++position_;
    parameter = std::min<qint64>(parameter, INT_MAX);
    if (negative)
        parameter = -parameter;

    // \bin is handled even while skipping, because its raw bytes must be stepped over. Otherwise a
    // brace byte among them would upset the group count.
    if (word == "bin") {
        binary(hasParameter ? int(parameter) : 0);
        return;
    }
    if (skippedDepth_)
        return;
    controlWord(word, hasParameter, int(parameter));
}

void RtfParser::binary(int count)
{
    // Raw bytes follow; a count longer than the file takes what is there.
    const qsizetype available = std::max<qsizetype>(0, std::min<qsizetype>(count, end_ - position_));
    // Raw bytes are kept only inside a picture; anywhere else they are passed over.
    if (!skippedDepth_ && picture_ && state().destination == Destination::Picture)
        picture_->picture.data.append(data_.constData() + position_, available);
    position_ += available;
    unicodeSkipLeft_ = 0;
}

void RtfParser::controlSymbol(char symbol)
{
    unicodeSkipLeft_ = 0;
    switch (symbol) {
    // Marks the next control word as an ignorable destination, which controlWord either knows or
    // skips.
    case '*':
        starred_ = true;
        return;
    case '\\':
    case '{':
    case '}':
        byte(symbol);
        return;
    // A backslash before a line end acts as \par.
    case '\r':
    case '\n':
        controlWord("par", false, 0);
        return;
    case '~':
        character(0x00A0);
        return;
    case '_':
        character(0x2011);
        return;
    case '\t':
        character(u'\t');
        return;
    default:
        return;  // optional hyphens, index and formula marks
    }
}

void RtfParser::controlWord(const QByteArray& word, bool hasParameter, int parameter)
{
    // \* applies only to the very next control word.
    const bool starred = std::exchange(starred_, false);
    const Keyword keyword = keywords().value(word, Keyword::Unknown);
    if (keyword != Keyword::Unicode)
        unicodeSkipLeft_ = 0;
    // Text read before this word is decoded and delivered in the formatting in force before the
    // word changes it.
    flushBytes();

    GroupState& current = state();
    // Toggle words turn on without a parameter or with a nonzero one; \b0 turns bold off.
    const bool on = !hasParameter || parameter != 0;
    auto indent = [&] { return qBound(-maximumIndent, parameter, maximumIndent); };

    if (starred) {
        // An ignorable destination: read only those this reader knows.
        const bool known = keyword == Keyword::FieldInstruction || keyword == Keyword::FieldResult
                           || keyword == Keyword::ShapePicture
                           || keyword == Keyword::UnicodePairUnicode || keyword == Keyword::NestedTableProperties
                           || keyword == Keyword::Picture;
        if (!known) {
            setDestination(Destination::Skip);
            return;
        }
    }
    if (current.destination == Destination::Skip && keyword != Keyword::UnicodePairUnicode
        && keyword != Keyword::ObjectResult)
        return;

    switch (keyword) {
    case Keyword::Unknown:
    case Keyword::Rtf:
    case Keyword::Ansi:
        return;
    case Keyword::AnsiCodePage:
        // An unknown page leaves the page in force before.
        if (hasParameter && isKnownCodePage(parameter))
            ansiCodePage_ = parameter;
        return;
    case Keyword::DefaultFont:
        defaultFont_ = parameter;
        return;
    case Keyword::FontTable:
        setDestination(Destination::FontTable);
        return;
    case Keyword::FontCharset:
        // 0, for an unmapped charset, leaves the font on the document's code page.
        if (current.destination == Destination::FontTable)
            fonts_[currentFont_].codePage = codePageOfCharset(parameter);
        return;
    case Keyword::FontCodePage:
        if (current.destination == Destination::FontTable && isKnownCodePage(parameter))
            fonts_[currentFont_].codePage = parameter;
        return;
    case Keyword::ColourTable:
        setDestination(Destination::ColourTable);
        return;
    case Keyword::Red:
        red_ = qBound(0, parameter, 255);
        colourGiven_ = true;
        return;
    case Keyword::Green:
        green_ = qBound(0, parameter, 255);
        colourGiven_ = true;
        return;
    case Keyword::Blue:
        blue_ = qBound(0, parameter, 255);
        colourGiven_ = true;
        return;
    case Keyword::Info:
        setDestination(Destination::Info);
        return;
    case Keyword::Title:
    case Keyword::Author:
    case Keyword::Comments:
        if (current.destination == Destination::Info)
            setDestination(keyword == Keyword::Title    ? Destination::Title
                           : keyword == Keyword::Author ? Destination::Author
                                                        : Destination::Comments);
        return;
    case Keyword::UnicodeSkip:
        current.unicodeSkip = qBound(0, parameter, 255);
        return;
    case Keyword::Unicode:
        character(char16_t(parameter < 0 ? parameter + 65536 : parameter));
        unicodeSkipLeft_ = current.unicodeSkip;
        return;
    case Keyword::Bin:
        return;
    case Keyword::SkippedDestination:
    case Keyword::NonShapePicture:
        setDestination(Destination::Skip);
        return;
    case Keyword::Field:
        // Only the depth is recorded. Text reaches the field through \fldinst and \fldrslt.
        fields_.append(Field{depth(), QString()});
        return;
    case Keyword::FieldInstruction:
        // \fldinst outside any \field has nothing to feed, so it is skipped.
        setDestination(fields_.isEmpty() ? Destination::Skip : Destination::FieldInstruction);
        return;
    case Keyword::FieldResult:
        if (!fields_.isEmpty()) {
            // The link flag lives in the result group's state, so the link ends where that group
            // closes.
            if (const std::optional<QString> target = hyperlinkTarget(fields_.last().instruction)) {
                current.inLink = true;
                current.linkTarget = *target;
            }
        }
        setDestination(Destination::Text);
        return;
    case Keyword::Picture:
        // A \pict outside document text, or one inside a picture already open, is skipped whole.
        if (current.destination != Destination::Text || picture_) {
            setDestination(Destination::Skip);
            return;
        }
        // Text read before the picture becomes an item first, keeping the document in order.
        flushRun();
        picture_ = PictureBuilder();
        picture_->groupDepth = depth();
        setDestination(Destination::Picture);
        return;
    // These groups are read through; their content is parsed as if the group were plain.
    case Keyword::ShapePicture:
    case Keyword::NestedTableProperties:
        return;
    case Keyword::Object:
    case Keyword::UnicodePair:
        current.resumeDestination = current.destination;
        setDestination(Destination::Skip);
        return;
    case Keyword::ObjectResult:
    case Keyword::UnicodePairUnicode:
        setDestination(current.resumeDestination);
        return;
    default:
        break;
    }

    // Inside a picture, only picture words apply; everything else is ignored.
    if (current.destination == Destination::Picture && picture_) {
        PictureBuilder& picture = *picture_;
        switch (keyword) {
        case Keyword::PngBlip:
            picture.picture.format = PictureFormat::Png;
            picture.picture.opaqueType.clear();
            return;
        case Keyword::JpegBlip:
            picture.picture.format = PictureFormat::Jpeg;
            picture.picture.opaqueType.clear();
            return;
        case Keyword::OpaquePictureType:
            picture.picture.format = PictureFormat::Opaque;
            // Copied, because word points into the input only for the length of this call.
            picture.picture.opaqueType = QByteArray(word.constData(), word.size());
            picture.picture.opaqueTypeParameter = hasParameter ? parameter : -1;
            return;
        case Keyword::PictureWidth:
            picture.width = parameter;
            return;
        case Keyword::PictureHeight:
            picture.height = parameter;
            return;
        case Keyword::PictureGoalWidth:
            picture.goalWidth = qBound(0, parameter, maximumIndent);
            return;
        case Keyword::PictureGoalHeight:
            picture.goalHeight = qBound(0, parameter, maximumIndent);
            return;
        case Keyword::PictureScaleX:
            picture.scaleX = qBound(1, parameter, 10000);
            return;
        case Keyword::PictureScaleY:
            picture.scaleY = qBound(1, parameter, 10000);
            return;
        default:
            return;
        }
    }
    // In the font table, \f starts a new entry. The previous name is finished when no ';' ended
    // it.
    if (current.destination == Destination::FontTable) {
        if (keyword == Keyword::Font) {
            if (!currentFontName_.isEmpty())
                finishFontName();
            currentFont_ = parameter;
        }
        return;
    }
    // Formatting words matter only in document text. Info, field instruction and colour table
    // groups ignore them.
    if (current.destination != Destination::Text)
        return;

    CharacterFormat& format = current.character;
    ParagraphFormat& paragraph = current.paragraph;
    switch (keyword) {
    case Keyword::Plain:
        // \plain resets the character look to 12 point, not bold, automatic colour, default font.
        format = CharacterFormat();
        return;
    case Keyword::Font:
        format.font = parameter;
        return;
    case Keyword::FontSize:
        // \fs is in half points. A missing, zero or negative value means 24 (12 pt), and the cap
        // of 3276 is 1638 pt.
        format.halfPoints = hasParameter && parameter > 0 ? std::min(parameter, 3276) : 24;
        return;
    case Keyword::Bold:
        format.bold = on;
        return;
    case Keyword::Italic:
        format.italic = on;
        return;
    case Keyword::Underline:
        format.underline = on;
        return;
    case Keyword::UnderlineNone:
        format.underline = false;
        return;
    case Keyword::StrikeOut:
    case Keyword::DoubleStrikeOut:
        format.strikeOut = on;
        return;
    case Keyword::Colour:
        // Negative colour indexes are read as 0, automatic.
        format.colour = std::max(0, parameter);
        return;
    case Keyword::Background:
        format.background = std::max(0, parameter);
        return;
    case Keyword::Hidden:
        format.hidden = on;
        return;
    case Keyword::ParagraphDefault:
        // \pard also clears table membership, so a paragraph after it lies outside tables unless
        // \intbl follows.
        paragraph = ParagraphFormat();
        return;
    case Keyword::AlignLeft:
        paragraph.style.alignment = Alignment::Left;
        return;
    case Keyword::AlignCenter:
        paragraph.style.alignment = Alignment::Center;
        return;
    case Keyword::AlignRight:
        paragraph.style.alignment = Alignment::Right;
        return;
    case Keyword::AlignJustify:
        paragraph.style.alignment = Alignment::Justify;
        return;
    case Keyword::LeftIndent:
        paragraph.style.leftIndent = indent();
        return;
    case Keyword::RightIndent:
        paragraph.style.rightIndent = indent();
        return;
    case Keyword::FirstLineIndent:
        paragraph.style.firstLineIndent = indent();
        return;
    case Keyword::SpaceBefore:
        paragraph.style.spaceBefore = qBound(0, parameter, maximumIndent);
        return;
    case Keyword::SpaceAfter:
        paragraph.style.spaceAfter = qBound(0, parameter, maximumIndent);
        return;
    case Keyword::ParagraphBackground:
        paragraph.background = std::max(0, parameter);
        return;
    case Keyword::BorderBox:
    case Keyword::BorderTop:
    case Keyword::BorderBottom:
    case Keyword::BorderLeft:
    // The side word sets which sides the following \brdrnone, \brdrw, \brdrcf and \brsp concern,
    // and adds those sides to the border. Sides added earlier stay on.
    case Keyword::BorderRight: {
        const bool all = keyword == Keyword::BorderBox;
        paragraph.sides = ParagraphBorder();
        paragraph.sides.top = all || keyword == Keyword::BorderTop;
        paragraph.sides.bottom = all || keyword == Keyword::BorderBottom;
        paragraph.sides.left = all || keyword == Keyword::BorderLeft;
        paragraph.sides.right = all || keyword == Keyword::BorderRight;
        ParagraphBorder& border = paragraph.style.border;
        border.top = border.top || paragraph.sides.top;
        border.bottom = border.bottom || paragraph.sides.bottom;
        border.left = border.left || paragraph.sides.left;
        border.right = border.right || paragraph.sides.right;
        paragraph.describingBorder = true;
        return;
    }
    case Keyword::BorderNone:
        // Removes only the sides named by the last side word. Example: \brdrt\brdrb\brdrnone keeps
        // top and drops bottom.
        if (paragraph.describingBorder) {
            ParagraphBorder& border = paragraph.style.border;
            border.top = border.top && !paragraph.sides.top;
            border.bottom = border.bottom && !paragraph.sides.bottom;
            border.left = border.left && !paragraph.sides.left;
            border.right = border.right && !paragraph.sides.right;
        }
        return;
    case Keyword::BorderWidth:
        if (paragraph.describingBorder)
            paragraph.style.border.width = qBound(0, parameter, maximumBorderWidth);
        return;
    case Keyword::BorderColour:
        if (paragraph.describingBorder)
            paragraph.borderColour = std::max(0, parameter);
        return;
    case Keyword::BorderSpacing:
        if (paragraph.describingBorder)
            paragraph.style.border.spacing = qBound(0, parameter, maximumIndent);
        return;
    case Keyword::OtherBorder:
        // Cell, row, character and page borders: the width and colour words after them are not
        // applied to the paragraph.
        paragraph.describingBorder = false;
        return;
    case Keyword::InTable:
        paragraph.inTable = true;
        return;
    case Keyword::TableLevel:
        // \itap0 leaves the table even after \intbl, and a positive level enters one without
        // \intbl.
        paragraph.tableLevel = std::max(0, parameter);
        paragraph.inTable = paragraph.inTable || parameter > 0;
        if (parameter == 0)
            paragraph.inTable = false;
        return;
    case Keyword::Paragraph:
        flushRun();
        // \par always makes a paragraph, even an empty one.
        endParagraph(true);
        return;
    case Keyword::Line:
        lineBreak();
        return;
    case Keyword::Page:
    case Keyword::Section:
        flushRun();
        // A page or section break ends the paragraph only when it holds something, so it adds no
        // empty paragraph.
        if (!paragraph_.isEmpty() || lineBreakPending_)
            endParagraph(false);
        return;
    case Keyword::RowDefaults:
        // \trowd starts a new row definition at the current paragraph's level, keeping definitions
        // of other nesting levels.
        rowDefinitions_[rowLevel()].clear();
        rowLeft_[rowLevel()] = 0;
        pendingCell_ = CellDefinition();
        return;
    case Keyword::RowLeft:
        rowLeft_[rowLevel()] = indent();
        return;
    case Keyword::CellRight: {
        QList<CellDefinition>& definitions = rowDefinitions_[rowLevel()];
        pendingCell_.right = indent();
        // \cellx beyond the widest table is ignored; its merge flags are still cleared.
        if (definitions.size() < maximumTableColumns)
            definitions.append(pendingCell_);
        pendingCell_ = CellDefinition();
        return;
    }
    case Keyword::MergeFirst:
        return;  // the cells that follow with \clmrg extend it
    case Keyword::MergeContinue:
        pendingCell_.mergeContinue = true;
        return;
    case Keyword::VerticalMergeFirst:
        pendingCell_.verticalMergeFirst = true;
        return;
    case Keyword::VerticalMergeContinue:
        pendingCell_.verticalMergeContinue = true;
        return;
    case Keyword::Cell:
    case Keyword::NestedCell:
        flushRun();
        // \cell outside any table still ends a cell at level 1, so a damaged input keeps its text.
        endCell(std::max(1, paragraph.level()));
        return;
    case Keyword::Row:
        flushRun();
        // \row always ends a level 1 row, and \nestrow one at the paragraph's level.
        endRow(1);
        return;
    case Keyword::NestedRow:
        flushRun();
        endRow(std::max(1, paragraph.level()));
        return;
    case Keyword::Tab:
        character(u'\t');
        return;
    case Keyword::EmDash:
        character(0x2014);
        return;
    case Keyword::EnDash:
        character(0x2013);
        return;
    case Keyword::Bullet:
        character(0x2022);
        return;
    case Keyword::LeftQuote:
        character(0x2018);
        return;
    case Keyword::RightQuote:
        character(0x2019);
        return;
    case Keyword::LeftDoubleQuote:
        character(0x201C);
        return;
    case Keyword::RightDoubleQuote:
        character(0x201D);
        return;
    case Keyword::EmSpace:
        character(0x2003);
        return;
    case Keyword::EnSpace:
        character(0x2002);
        return;
    case Keyword::QuarterEmSpace:
        character(0x2005);
        return;
    case Keyword::ZeroWidthJoiner:
        character(0x200D);
        return;
    case Keyword::ZeroWidthNonJoiner:
        character(0x200C);
        return;
    case Keyword::LeftToRightMark:
        character(0x200E);
        return;
    case Keyword::RightToLeftMark:
        character(0x200F);
        return;
    default:
        return;
    }
}

int RtfParser::rowLevel() const
{
    return std::max(1, groups_.last().paragraph.level());
}

void RtfParser::text(const char* bytes, qsizetype count)
{
    // Text between \* and a control word means the \* no longer applies.
    starred_ = false;
    const Destination destination = state().destination;
    if (destination == Destination::Skip)
        return;
    qsizetype index = 0;
    while (unicodeSkipLeft_ > 0 && index < count) {
        --unicodeSkipLeft_;
        ++index;
    }
    if (destination == Destination::Picture) {
        if (!picture_)
            return;
        PictureBuilder& picture = *picture_;
        QByteArray& out = picture.picture.data;
        // Digits pair across calls, because highNibble lives in the builder, so hex split over
        // lines still decodes correctly.
        for (; index < count; ++index) {
            const int nibble = hexValue(bytes[index]);
            if (nibble < 0)
                continue;  // blanks between the digits, and damage
            if (picture.highNibble < 0) {
                picture.highNibble = nibble;
            } else {
                out.append(char(picture.highNibble * 16 + nibble));
                picture.highNibble = -1;
            }
        }
        return;
    }
    // Each ';' ends one entry. An entry without colour words yields an invalid QColor, which the
    // readers of colours_ treat as automatic or none.
    if (destination == Destination::ColourTable) {
        for (; index < count; ++index) {
            if (bytes[index] != ';')
                continue;
            colours_.append(colourGiven_ ? QColor(red_, green_, blue_) : QColor());
            red_ = green_ = blue_ = 0;
            colourGiven_ = false;
        }
        return;
    }
    for (; index < count; ++index) {
        // ';' ends a font name. The bytes before it are decoded first, in the default font's code
        // page, since codePage() ignores \f outside text.
        if (destination == Destination::FontTable && bytes[index] == ';') {
            flushBytes();
            finishFontName();
            continue;
        }
        pendingBytes_.append(bytes[index]);
    }
}

void RtfParser::byte(char value)
{
    if (unicodeSkipLeft_ > 0) {
        --unicodeSkipLeft_;
        return;
    }
    text(&value, 1);
}

void RtfParser::character(char16_t value)
{
    // Pending bytes come before this character in the text.
    flushBytes();
    // U+2028 and U+2029 become a line break and a paragraph end in document text, and are dropped
    // elsewhere.
    if (value == QChar::LineSeparator) {
        if (state().destination == Destination::Text)
            lineBreak();
        return;
    }
    if (value == QChar::ParagraphSeparator) {
        if (state().destination == Destination::Text) {
            flushRun();
            endParagraph(true);
        }
        return;
    }
    deliver(QString(QChar(value)));
}

int RtfParser::codePage() const
{
    // Outside document text, the default font's code page applies. A font with no page of its own
    // uses \ansicpg.
    const int font = groups_.last().destination == Destination::Text ? groups_.last().character.font : -1;
    const auto found = fonts_.constFind(font < 0 ? defaultFont_ : font);
    if (found != fonts_.cend() && found->codePage)
        return found->codePage;
    return ansiCodePage_;
}

void RtfParser::flushBytes()
{
    if (pendingBytes_.isEmpty())
        return;
    // Decoding waits until here, so multibyte pages get whole characters even when they come as
    // separate \'hh escapes.
    QString decoded = decodeCodePage(pendingBytes_, codePage());
    pendingBytes_.clear();
    // Line breaks are structure in the document; as characters they are no text.
    decoded.remove(u'\r');
    decoded.remove(u'\n');
    if (!decoded.isEmpty())
        deliver(decoded);
}

void RtfParser::deliver(const QString& text)
{
    GroupState& current = state();
    switch (current.destination) {
    case Destination::Text: {
        // Hidden text is dropped.
        if (current.character.hidden)
            return;
        // A change of look or link closes the run, so each text item has one style and one tag.
        if (!runText_.isEmpty()
            && (runFormat_ != current.character || runLink_ != current.inLink || runTarget_ != current.linkTarget))
            flushRun();
        if (runText_.isEmpty()) {
            runFormat_ = current.character;
            runLink_ = current.inLink;
            runTarget_ = current.linkTarget;
        }
        runText_ += text;
        return;
    }
    case Destination::FontTable:
        currentFontName_ += text;
        return;
    case Destination::Title:
        document_.info.title += text;
        return;
    case Destination::Author:
        document_.info.author += text;
        return;
    case Destination::Comments:
        document_.info.comments += text;
        return;
    case Destination::FieldInstruction:
        if (!fields_.isEmpty())
            fields_.last().instruction += text;
        return;
    default:
        return;
    }
}

QString RtfParser::fontName(int font) const
{
    // Falls back from the run's font to the default font, then to the font of text style 0 when
    // neither has a name.
    auto found = fonts_.constFind(font < 0 ? defaultFont_ : font);
    if (found == fonts_.cend() || found->name.isEmpty())
        found = fonts_.constFind(defaultFont_);
    if (found == fonts_.cend() || found->name.isEmpty())
        return document_.styles.textStyle(0).fontName;
    return found->name;
}

QColor RtfParser::colour(int index) const
{
    // Index 0, and any index outside the table, is invalid: automatic colour or no background.
    return index > 0 && index < colours_.size() ? colours_[index] : QColor();
}

int RtfParser::textStyleOf(const CharacterFormat& format, bool link)
{
    TextStyle style;
    style.fontName = fontName(format.font);
    style.pointSize = qreal(format.halfPoints) / 2;
    style.bold = format.bold;
    style.italic = format.italic;
    style.underline = format.underline;
    style.strikeOut = format.strikeOut;
    const QColor foreground = colour(format.colour);
    // Automatic colour becomes black.
    style.color = foreground.isValid() ? foreground : QColor(Qt::black);
    style.backgroundColor = colour(format.background);
    style.jump = link;
    // The style is unnamed and not standard, so it matches only a plain style of the same look.
    style.styleName.clear();
    style.standard = false;

    // The same look asks the sheet only once.
    const QString key = QStringLiteral("%1|%2|%3|%4|%5")
                            .arg(style.fontName)
                            .arg(format.halfPoints)
                            .arg(int(style.bold) | int(style.italic) << 1 | int(style.underline) << 2
                                 | int(style.strikeOut) << 3 | int(link) << 4)
                            .arg(style.color.rgba())
                            .arg(style.backgroundColor.isValid() ? qint64(style.backgroundColor.rgba()) : -1);
    // The flag field packs bold 1, italic 2, underline 4, strike-out 8 and link 16: bold
    // underlined text gives 5. A missing background is -1, which no rgba value equals.
    if (auto found = styleCache_.constFind(key); found != styleCache_.cend())
        return *found;
    const int number = textStyleAsNeeded(document_.styles, style);
    styleCache_.insert(key, number);
    return number;
}

void RtfParser::flushRun()
{
    if (runText_.isEmpty())
        return;
    const int style = textStyleOf(runFormat_, runLink_);
    const QString tag = runLink_ ? runTarget_ : QString();
    // Joins the previous text item of the same style and tag, but not across a pending line break,
    // which must start a new item.
    if (!paragraph_.isEmpty() && !lineBreakPending_) {
        if (TextItem* last = paragraph_.last().text(); last && last->style == style && last->tag == tag) {
            last->text += runText_;
            runText_.clear();
            return;
        }
    }
    addItem(textItem(runText_, style, tag));
    runText_.clear();
}

void RtfParser::addItem(Item item)
{
    // The first item of a paragraph has continuesParagraph false; every later one is marked as its
    // continuation.
    item.continuesParagraph = !paragraph_.isEmpty();
    item.lineBreakBefore = item.continuesParagraph && lineBreakPending_;
    if (!item.continuesParagraph && lineBreakPending_) {
        // A line break before anything else in the paragraph is an empty first line.
        paragraph_.append(emptyLine(lineBreakFormat_, lineBreakInLink_));
        item.continuesParagraph = true;
        item.lineBreakBefore = true;
    }
    lineBreakPending_ = false;
    paragraph_.append(std::move(item));
}

Item RtfParser::emptyLine(const CharacterFormat& format, bool link)
{
    return textItem(QString(), textStyleOf(format, link));
}

void RtfParser::lineBreak()
{
    // Text before the break becomes its own item, so the break falls between items.
    flushRun();
    // A second break with nothing since the first leaves an empty line between them,
    // in the formatting in force here.
    if (lineBreakPending_)
        addItem(emptyLine(state().character, state().inLink));
    lineBreakPending_ = true;
    lineBreakFormat_ = state().character;
    lineBreakInLink_ = state().inLink;
}

void RtfParser::endParagraph(bool evenWhenEmpty)
{
    // A break at the end of the paragraph leaves an empty last line.
    if (lineBreakPending_) {
        addItem(emptyLine(state().character, state().inLink));
    } else if (paragraph_.isEmpty()) {
        // \par with nothing read makes a paragraph of one empty line in the current look.
        if (!evenWhenEmpty)
            return;
        paragraph_.append(emptyLine(state().character, state().inLink));
    }
    const ParagraphFormat& format = state().paragraph;
    ParagraphStyle look = format.style;
    look.backgroundColor = colour(format.background);
    // The border colour counts only when some side is drawn. With no side, the border is reset
    // entirely, so stray width or spacing creates no separate paragraph style.
    look.border.color = look.border.any() ? colour(format.borderColour) : QColor();
    if (!look.border.any())
        look.border = ParagraphBorder();
    const int style = paragraphStyleAsNeeded(document_.styles, look);
    // Every item of the paragraph gets the same paragraph style.
    for (Item& item : paragraph_)
        item.paragraphStyle = style;
    const int level = format.level();
    // Out of the way first: closing a table ends its pending cell, and this paragraph
    // is no part of that cell.
    ItemList paragraph = std::exchange(paragraph_, {});
    // Closes deeper tables, or opens missing levels, so the paragraph lands in the cell of its own
    // level.
    enterLevel(level);
    containerAt(level).append(std::move(paragraph));
}

ItemList& RtfParser::containerAt(int level)
{
    // Level 0 is the document itself; level n is the pending cell of the nth open table.
    return level == 0 ? document_.items : tables_[level - 1].cellItems;
}

void RtfParser::enterLevel(int level)
{
    // Example: a level 0 paragraph while two tables are open closes the inner one into the outer
    // one's cell, then the outer one into the document.
    while (tables_.size() > level)
        closeTable();
    while (tables_.size() < level)
        tables_.append(TableBuilder());
}

void RtfParser::closeTable()
{
    const int level = int(tables_.size());
    TableBuilder& builder = tables_.last();
    // A table ending without \row keeps its unfinished row.
    if (!builder.row.isEmpty() || !builder.cellItems.isEmpty())
        endRow(level);
    storeTable(level);
    tables_.removeLast();
}

// Adds the rows read at a table level as a table to what holds it, and starts the
// level's next table.
void RtfParser::storeTable(int level)
{
    TableBuilder& builder = tables_[level - 1];
    // A level with no rows adds nothing.
    if (builder.table.rows.isEmpty())
        return;
    Item item;
    item.content = std::exchange(builder.table, TableItem());
    containerAt(level - 1).append(std::move(item));
    // The counters start over, so padding and vertical merges of the next table do not refer to
    // this one.
    builder.verticalOrigin.fill(-1);
    builder.cellsRead = 0;
    builder.widestRow = 0;
}

void RtfParser::endCell(int level)
{
    flushBytes();
    // A cell gets a paragraph from the text before \cell. It also gets an empty one when it holds
    // nothing yet, so no cell is left without items. A cell whose last paragraph already ended
    // with \par gains none.
    if (!paragraph_.isEmpty() || lineBreakPending_ || tables_.size() < level
        || tables_[level - 1].cellItems.isEmpty()) {
        // The text before \cell is the cell's last paragraph, even when it is empty.
        ParagraphFormat& format = state().paragraph;
        const bool wasInTable = format.inTable;
        const int wasLevel = format.tableLevel;
        // The level is set only for this paragraph, so endParagraph places it in the cell of this
        // level. Afterwards the group's own values are restored.
        format.inTable = true;
        format.tableLevel = level;
        endParagraph(true);
        format.inTable = wasInTable;
        format.tableLevel = wasLevel;
    }
    enterLevel(level);
    TableBuilder& builder = tables_[level - 1];
    // Cells past maximumTableColumns have their items appended to the row's last cell.
    if (builder.row.size() >= maximumTableColumns) {
        // Cells beyond the widest table a writer makes join the last one.
        builder.row.last().items.append(builder.cellItems);
    } else {
        TableCell cell;
        cell.items = builder.cellItems;
        builder.row.append(std::move(cell));
    }
    builder.cellItems.clear();
}

void RtfParser::endRow(int level)
{
    // Text not ended by \cell forms the row's last cell.
    if (!paragraph_.isEmpty() || lineBreakPending_)
        endCell(level);
    if (tables_.size() < level)
        return;  // a row that holds no cell
    enterLevel(level);
    TableBuilder& builder = tables_[level - 1];
    if (!builder.cellItems.isEmpty())
        endCell(level);
    if (builder.row.isEmpty())
        return;
    // A row that would make padding too costly stores the table read so far, and this row starts a
    // new one.
    if (builder.wouldBePaddedTooMuch(builder.row.size()))
        storeTable(level);

    const QList<CellDefinition>& definitions = rowDefinitions_[std::min(level, maximumTableNesting)];
    const int rowIndex = int(builder.table.rows.size());
    TableRow row;
    // Widths are differences of right edges, starting from \trleft. Example:
    // \trleft0\cellx2000\cellx5000 gives widths 2000 and 3000.
    int left = rowLeft_[std::min(level, maximumTableNesting)];
    int lastPresent = -1;
    bool previousMergedVertically = false;
    for (int column = 0; column < builder.row.size(); ++column) {
        TableCell& cell = builder.row[column];
        // Cells without a definition keep their default width.
        const CellDefinition definition = column < definitions.size() ? definitions[column] : CellDefinition();
        if (column < definitions.size()) {
            cell.width = std::max(0, definition.right - left);
            left = definition.right;
        }
        int& origin = builder.verticalOrigin[column];
        // The merged cell's own items are not kept; its position holds nullopt. A \clmrg with
        // nothing to its left is read as an ordinary cell.
        if (definition.mergeContinue && (lastPresent >= 0 || previousMergedVertically)) {
            // Right of a cell that continues one above, the cell above spans here too.
            if (!previousMergedVertically) {
                TableCell& widened = *row[lastPresent];
                ++widened.columnSpan;
                widened.width += cell.width;
            }
            origin = -1;
            row.append(std::nullopt);
            continue;
        }
        // A continuation counts only when its origin row has a cell in this column; otherwise it
        // is read as an ordinary cell.
        if (definition.verticalMergeContinue && origin >= 0 && origin < rowIndex
            && column < builder.table.rows[origin].size() && builder.table.rows[origin][column]) {
            ++builder.table.rows[origin][column]->rowSpan;
            previousMergedVertically = true;
            row.append(std::nullopt);
            continue;
        }
        // \clvmgf makes this row the origin for continuations below; any other cell ends a
        // vertical merge in this column.
        origin = definition.verticalMergeFirst ? rowIndex : -1;
        lastPresent = column;
        previousMergedVertically = false;
        row.append(std::move(cell));
    }
    // Merged positions count as read cells, like the others, in the padding check.
    builder.cellsRead += row.size();
    builder.widestRow = std::max(builder.widestRow, row.size());
    builder.table.rows.append(std::move(row));
    builder.row.clear();
}

void RtfParser::finishPicture()
{
    PictureBuilder builder = std::move(*picture_);
    picture_.reset();
    // A picture with no data adds nothing.
    if (builder.picture.data.isEmpty())
        return;
    PictureItem& picture = builder.picture;
    if (picture.format == PictureFormat::Opaque) {
        // A picture of unnamed type, with raw data only, is taken to be of
        // assumedOpaquePictureType. Its \picw and \pich give its extent.
        if (picture.opaqueType.isEmpty())
            picture.opaqueType = assumedOpaquePictureType;
        picture.opaqueExtent = QSize(builder.width, builder.height);
    }
    // The shown size is the goal size times the scale percent, and only when both goal sizes are
    // given. Example: goal 1440 × 720 at \picscalex50 gives 720 × 720.
    if (builder.goalWidth > 0 && builder.goalHeight > 0)
        picture.size = QSize(int(qint64(builder.goalWidth) * builder.scaleX / 100),
                             int(qint64(builder.goalHeight) * builder.scaleY / 100));
    Item item;
    item.content = std::move(picture);
    // Goes into the paragraph like text, so it takes a pending line break before it.
    addItem(std::move(item));
}

void RtfParser::finishFontName()
{
    // Surrounding blanks and line ends between font table words do not become part of the name.
    fonts_[currentFont_].name = currentFontName_.trimmed();
    currentFontName_.clear();
}

}  // namespace

// Returns nullopt only when the input does not start with {\rtf. Damaged input otherwise yields
// whatever could be read.
std::optional<Document> readRtf(const QByteArray& rtf, const StyleSheet& styles)
{
    return RtfParser(rtf, styles).parse();
}

}  // namespace richtext
