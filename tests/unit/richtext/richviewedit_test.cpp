/*
 * Tests for RichViewEdit and the layout bridge. DocumentRenderer lays items into a QTextDocument
 * and recoverItems reads them back, and round trips check that nothing is lost, including
 * pictures, tables and shared formats. Editor tests count the changed signal through a fixture and
 * drive paste and copy through a FakeClipboard, with handlers on the pasting and copying signals.
 * Other tests cover Qt's own mime data paths, RTF and text files, zoom, very tall layouts and
 * rendering on another thread. The last tests cover how leadingItems, leadingLines and the display
 * limit cut a big document to what is shown.
 */
#include "documentdump.h"

#include "richtext/clipboardcontent.h"
#include "richtext/documenttext.h"
#include "richtext/nativeformat.h"
#include "richtext/richviewedit.h"
#include "richtext/rtfreader.h"
#include "richtext/rtfwriter.h"
#include "richtext/textdocumentbridge.h"

#include "platform/clipboard/clipboardformats.h"
#include "platform/clipboard/fakeclipboard.h"
#include "platform/pictures/picturedecoding.h"

#include "tests/support/pngbytes.h"
#include "tests/support/testfiles.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QMimeData>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>

#include <gtest/gtest.h>

#include <future>

using namespace richtext;

namespace {

Item pictureItem(PictureFormat format, const QByteArray& data, bool continues = false, bool lineBreak = false)
{
    Item item;
    // Only the Opaque format gets the "wmetafile" kind. The other formats leave it empty.
    item.content = PictureItem{format, data, QSize(), format == PictureFormat::Opaque ? "wmetafile" : "", -1, QSize()};
    item.continuesParagraph = continues;
    item.lineBreakBefore = lineBreak;
    return item;
}

Item continuing(Item item, bool lineBreak = false)
{
    // A continuing item joins the paragraph before it, and with lineBreak it starts on a new line
    // of that paragraph.
    item.continuesParagraph = true;
    item.lineBreakBefore = lineBreak;
    return item;
}

Item tableOf(const QList<TableRow>& rows)
{
    Item item;
    item.content = TableItem{rows};
    return item;
}

TableCell cellOf(ItemList items, int columnSpan = 1, int rowSpan = 1, int width = 0)
{
    TableCell cell;
    cell.items = std::move(items);
    // Spans default to 1 and width to 0, so a plain cell needs only its items.
    cell.columnSpan = columnSpan;
    cell.rowSpan = rowSpan;
    cell.width = width;
    return cell;
}

// A sheet with a bold style 1, a link style 2 and a centred paragraph style 1.
StyleSheet testStyles()
{
    // Paragraph style 1 of the sheet is centred with a left indent of 300.
    ParagraphStyle centred;
    centred.alignment = Alignment::Center;
    centred.leftIndent = 300;
    return boldAndLinkStyles(centred);
}

struct LayoutCase {
    const char* name;
    // The items come from a factory, so each test run builds its own fresh list.
    std::function<ItemList()> items;
};

// With PrintTo, gtest shows a case by its name and not by its bytes.
void PrintTo(const LayoutCase& c, std::ostream* out)
{
    *out << c.name;
}

class LayoutRoundTripTest : public ::testing::TestWithParam<LayoutCase> {};

// What is laid out into a QTextDocument comes back as the same items.
TEST_P(LayoutRoundTripTest, RecoversTheItems)
{
    StyleSheet styles = testStyles();
    ItemList items = GetParam().items();
    normalizeItems(items, styles);
    QTextDocument document;
    PictureStore pictures;
    QTextCursor cursor(&document);
    DocumentRenderer(styles, pictures).insert(cursor, items);
    const ItemList recovered = recoverItems(document, styles, pictures);
    // The dumps are compared first, so a failure shows a readable difference before the compare of
    // the full items.
    EXPECT_EQ(dumpItems(recovered), dumpItems(items));
    EXPECT_EQ(recovered, items);
    // The counts check that layout and recovery add no style for any of these cases.
    EXPECT_EQ(styles.textStyleCount(), 3);
    EXPECT_EQ(styles.paragraphStyleCount(), 2);
}

// After an edit, the whole text comes from the view without the model being
// recovered, and says what the recovered model says.
TEST_P(LayoutRoundTripTest, TheWholeTextOfAnEditedViewIsTheDocumentsText)
{
    RichViewEdit editor;
    Document document;
    document.styles = testStyles();
    document.items = GetParam().items();
    editor.setRichDocument(document);
    QTextCursor cursor = editor.textCursor();
    cursor.movePosition(QTextCursor::End);
    // U+2028 is a line break inside the paragraph, and the whole text writes it as "\r\n", as the
    // expected ending shows.
    cursor.insertText(QStringLiteral("typed\u2028line"));
    cursor.insertBlock();
    cursor.insertText(QStringLiteral("paragraph"));
    const QString fromView = editor.wholeTextReader()();
    EXPECT_EQ(fromView, documentText(editor.richDocument().items));
    EXPECT_TRUE(fromView.endsWith(QStringLiteral("typed\r\nline\r\nparagraph")));
}

INSTANTIATE_TEST_SUITE_P(
    Documents, LayoutRoundTripTest,
    ::testing::Values(
        LayoutCase{"empty", [] { return ItemList{}; }},
        LayoutCase{"one_empty_paragraph", [] { return ItemList{textItem("")}; }},
        LayoutCase{"runs_and_links",
                   [] {
                       return ItemList{textItem("plain "), continuing(textItem("bold", 1)), continuing(textItem("bold", 1)),
                                       continuing(textItem("link", 2, "http://a.b"))};
                   }},
        LayoutCase{"paragraphs_and_line_breaks",
                   [] {
                       Item centred = textItem("centred");
                       centred.paragraphStyle = 1;
                       return ItemList{textItem("a"), continuing(textItem("b"), true), continuing(textItem("", 1), true),
                                       textItem(""), centred, textItem("", 1), continuing(textItem("after break"), true)};
                   }},
        LayoutCase{"pictures",
                   [] {
                       return ItemList{pictureItem(PictureFormat::Png, pngBytes(4, 3, Qt::green)),
                                       continuing(textItem("x")),
                                       pictureItem(PictureFormat::Jpeg, "not a jpeg", true, true),
                                       pictureItem(PictureFormat::Opaque, "metafile")};
                   }},
        LayoutCase{"tables",
                   [] {
                       ItemList nested{textItem("outer"), tableOf({{cellOf({textItem("in", 1)}), cellOf({textItem("")})}})};
                       return ItemList{textItem("before"),
                                       tableOf({{cellOf({textItem("wide")}, 2, 2, 3000), std::nullopt, cellOf({textItem("c")})},
                                                {std::nullopt, std::nullopt, cellOf({textItem("d"), textItem("e", 1)}, 1, 1, 900)},
                                                {cellOf({textItem("f")}), cellOf(nested), cellOf({})}}),
                                       tableOf({{cellOf({textItem("second table")})}}),
                                       textItem("after")};
                   }},
        LayoutCase{"table_first_and_last", [] { return ItemList{tableOf({{cellOf({textItem("only")})}})}; }}),
    [](const auto& info) { return std::string(info.param.name); });

// An embedded picture too big to decode stands as a framed box, as one that does not
// decode; its bytes are kept as they came.
TEST(LayoutRecovery, APictureTooBigToDecodeIsShownAsABox)
{
    StyleSheet styles = testStyles();
    // The first picture's header claims 30000 by 30000 pixels, too big to decode.
    ItemList items{pictureItem(PictureFormat::Png, pngClaimingSize(QSize(30000, 30000))),
                   pictureItem(PictureFormat::Png, pngBytes(4, 3, Qt::green))};
    normalizeItems(items, styles);
    QTextDocument document;
    PictureStore pictures;
    QTextCursor cursor(&document);
    DocumentRenderer(styles, pictures).insert(cursor, items);
    // Pictures are held as image resources under "vostrel-picture:" URLs, numbered from 1 in
    // document order.
    const auto shown = [&document](int number) {
        return document.resource(QTextDocument::ImageResource, QUrl(QStringLiteral("vostrel-picture:%1").arg(number)))
            .value<QImage>()
            .size();
    };
    // The picture that is too big shows as a 32 by 32 box, while the next picture is still decoded
    // at its own 4 by 3.
    EXPECT_EQ(shown(1), QSize(32, 32));
    EXPECT_EQ(shown(2), QSize(4, 3));
    EXPECT_EQ(recoverItems(document, styles, pictures), items);
}

// The sizes of the pictures a document shows, in its order.
QList<QSize> shownPictureSizes(const QTextDocument& document)
{
    QList<QSize> sizes;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            const QTextFormat format = fragment.fragment().charFormat();
            if (format.isImageFormat())
                sizes.append(document.resource(QTextDocument::ImageResource, QUrl(format.toImageFormat().name()))
                                 .value<QImage>()
                                 .size());
        }
    }
    return sizes;
}

// The pictures of one document share the bound of one picture: those that would pass
// it are shown as the box, whatever their own size, and keep their bytes. Laid out
// again, the document starts anew.
TEST(LayoutRecovery, PicturesBeyondTheirDocumentsShareOfTheBoundAreShownAsBoxes)
{
    // As the programs decode: Qt's own limit is the bound of one picture.
    const int qtLimit = QImageReader::allocationLimit();
    platform::limitPictureDecoding();
    const auto restoreLimit = qScopeGuard([qtLimit] { QImageReader::setAllocationLimit(qtLimit); });
    // Counted at four bytes a pixel, 187 MB each: two fit, a third would not.
    QImage grey(7000, 7000, QImage::Format_Grayscale8);
    grey.fill(90);
    const QByteArray big = pngOf(grey);
    StyleSheet styles = testStyles();
    ItemList items{pictureItem(PictureFormat::Png, big), pictureItem(PictureFormat::Png, big),
                   pictureItem(PictureFormat::Png, big), pictureItem(PictureFormat::Png, pngBytes(4, 3, Qt::green))};
    normalizeItems(items, styles);
    PictureStore pictures;
    // The layout is done twice with the store cleared, and both runs must show the same sizes, so
    // the share is counted again for each layout.
    for (int layout = 0; layout < 2; ++layout) {
        pictures.clear();
        QTextDocument document;
        QTextCursor cursor(&document);
        DocumentRenderer(styles, pictures).insert(cursor, items);
        EXPECT_EQ(shownPictureSizes(document),
                  (QList<QSize>{QSize(7000, 7000), QSize(7000, 7000), QSize(32, 32), QSize(4, 3)}));
        EXPECT_EQ(recoverItems(document, styles, pictures), items);
    }
}

// Qt keeps every distinct format of a document for the document's life: a view of
// many lines must not hold one of its own for each line or item.
TEST(LayoutRecovery, ManyItemsShareAFewFormatsAndStayApart)
{
    StyleSheet styles = testStyles();
    ItemList items;
    // This builds 20000 items in 5000 paragraphs that repeat four looks.
    for (int line = 0; line < 5000; ++line) {
        items << textItem(QStringLiteral("line %1 ").arg(line)) << continuing(textItem("link", 2, "http://a.b"))
              << continuing(textItem(" same look")) << continuing(textItem(" again"));
    }
    QTextDocument document;
    PictureStore pictures;
    QTextCursor cursor(&document);
    DocumentRenderer(styles, pictures).insert(cursor, items);
    // Fewer than 20 formats for 20000 items means the items share their formats and do not each
    // get one.
    EXPECT_LT(document.allFormats().size(), 20);
    EXPECT_EQ(recoverItems(document, styles, pictures), items);
}

TEST(LayoutRecovery, EditedFormattingBecomesStylesAsNeeded)
{
    StyleSheet styles = testStyles();
    QTextDocument document;
    PictureStore pictures;
    QTextCursor cursor(&document);
    DocumentRenderer(styles, pictures).insert(cursor, {textItem("Hello world")});

    QTextCursor edit(&document);
    // Positions 6 to 11 select "world", which is made bold, and positions 0 to 5 select "Hello",
    // which is made italic.
    edit.setPosition(6);
    edit.setPosition(11, QTextCursor::KeepAnchor);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    edit.mergeCharFormat(bold);
    edit.setPosition(0);
    edit.setPosition(5, QTextCursor::KeepAnchor);
    QTextCharFormat italic;
    italic.setFontItalic(true);
    edit.mergeCharFormat(italic);
    edit.movePosition(QTextCursor::End);
    edit.insertBlock();
    edit.insertText(QStringLiteral("typed"));

    const ItemList items = recoverItems(document, styles, pictures);
    // "Hello" gets a new style 3 for italic, "world" maps to the sheet's bold style 1, and "typed"
    // takes the format at the end of "world".
    EXPECT_EQ(dumpItems(items), QStringLiteral("\"Hello\"#3 \" \"#0 \"world\"#1 | \"typed\"#1"));
    EXPECT_TRUE(styles.textStyle(3).italic);
    EXPECT_FALSE(styles.textStyle(3).standard);
}

class RichViewEditTest : public ::testing::Test {
protected:
    RichViewEditTest()
    {
        editor.resize(400, 300);
        // changes counts every changed signal, so tests can tell an edit from a layout.
        QObject::connect(&editor, &RichViewEdit::changed, [this] { ++changes; });
    }

    RichViewEdit editor;
    platform::FakeClipboard clipboard;
    int changes = 0;
};

TEST_F(RichViewEditTest, PasteThrowsBeforeAnythingWhenTheClipboardCannotBeOpened)
{
    clipboard.setContent({QStringLiteral("text"), {}, {}, {}, {}, false, {}});
    // Only the next open fails, so the throw comes from opening the clipboard and not from what it
    // holds.
    clipboard.failNextOpens(1);
    bool asked = false;
    QObject::connect(&editor, &RichViewEdit::pasting, [&](bool&) { asked = true; });
    EXPECT_THROW(editor.paste(clipboard), platform::ClipboardAccessError);
    // The pasting signal is not sent before the failure, and nothing changes.
    EXPECT_FALSE(asked);
    EXPECT_EQ(changes, 0);
    EXPECT_TRUE(editor.richDocument().items.isEmpty());
}

TEST_F(RichViewEditTest, PasteAsksFirstAndRaisesTheChangeInside)
{
    clipboard.setContent({QStringLiteral("plain www.a.com"), {}, {}, {}, {}, false, {}});
    QString seenInsideChange;
    QObject::connect(&editor, &RichViewEdit::changed, [&] {
        seenInsideChange = dumpItems(editor.richDocument().items);
    });
    int asked = 0;
    QObject::connect(&editor, &RichViewEdit::pasting, [&](bool& doDefault) {
        ++asked;
        EXPECT_TRUE(doDefault);
        // While pasting is being handled, the clipboard is open in exactly one session.
        EXPECT_EQ(clipboard.openSessions(), 1);
    });
    EXPECT_TRUE(editor.paste(clipboard));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(seenInsideChange, QStringLiteral("\"plain www.a.com\"#0"));
    // The session is closed again once paste returns.
    EXPECT_EQ(clipboard.openSessions(), 0);
}

TEST_F(RichViewEditTest, PasteDeclinedOrFailingInsertsNothing)
{
    clipboard.setContent({QStringLiteral("text"), {}, {}, {}, {}, false, {}});
    auto decline = QObject::connect(&editor, &RichViewEdit::pasting, [](bool& doDefault) { doDefault = false; });
    EXPECT_FALSE(editor.paste(clipboard));
    QObject::disconnect(decline);
    // A handler that throws makes paste return false, without the exception leaving paste.
    QObject::connect(&editor, &RichViewEdit::pasting, [](bool&) { throw std::runtime_error("Clipboard Access Error 4"); });
    EXPECT_FALSE(editor.paste(clipboard));
    EXPECT_EQ(changes, 0);
    EXPECT_TRUE(editor.richDocument().items.isEmpty());
    // Both the declined paste and the failing one leave no change and no open session.
    EXPECT_EQ(clipboard.openSessions(), 0);
}

QByteArray fixture(const char* name)
{
    QFile file(qEnvironmentVariable("VOSTREL_FIXTURES") + QStringLiteral("/rtf/") + QString::fromLatin1(name));
    // A fixture that cannot be opened fails the test but does not stop it, and gives empty bytes.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

// What Qt's own paste, copy and drops reach.
class MimeDataEdit : public RichViewEdit {
public:
    using RichViewEdit::createMimeDataFromSelection;
    using RichViewEdit::insertFromMimeData;
};

// The formats are made only when asked for, of the selection as it was when copied.
TEST(RichViewEditMimeData, QtsOwnCopyOffersTheSelectionAsItWasWhenCopied)
{
    for (const bool wholeDocument : {true, false}) {
        SCOPED_TRACE(wholeDocument ? "all of it" : "a part");
        MimeDataEdit editor;
        editor.setRichDocument(documentOf({{{"one", 0}}, {{"two", 0}}}));
        QTextCursor cursor = editor.textCursor();
        cursor.setPosition(wholeDocument ? 0 : 1);
        cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
        editor.setTextCursor(cursor);
        // The mime data is made first and the document is changed after, so a test on the data
        // shows the selection as it was when copied.
        const std::unique_ptr<QMimeData> data(editor.createMimeDataFromSelection());
        cursor.insertText(QStringLiteral("changed afterwards"));

        // A selection from position 1 leaves out the "o" of "one".
        const QString expected = wholeDocument ? QStringLiteral("one\r\ntwo") : QStringLiteral("ne\r\ntwo");
        EXPECT_EQ(data->text(), expected);
        // Each of the first two rich-text targets must hold RTF that reads back to the same text.
        for (const QString& rich : platform::targetsOf(platform::ClipboardFormat::RichText).mid(0, 2)) {
            ASSERT_TRUE(data->hasFormat(rich)) << rich.toStdString();
            EXPECT_EQ(documentText(readRtf(data->data(rich)).value().items), expected);
        }
        const std::optional<Document> native = loadNative(data->data(QString::fromLatin1(platform::nativeRichTextTarget)));
        ASSERT_TRUE(native);
        EXPECT_EQ(documentText(native->items), expected);
    }
}

TEST(RichViewEditMimeData, ARichFormWithoutContentHidesNoText)
{
    MimeDataEdit editor;
    QMimeData data;
    data.setData(QString::fromLatin1(platform::nativeRichTextTarget), saveNative(Document()));
    // Neither rich form has text: the native one is an empty document and the RTF holds only an
    // htmltag group. So the plain "hello" is what gets pasted.
    data.setData(platform::targetsOf(platform::ClipboardFormat::RichText).front(),
                 "{\\rtf1{\\*\\htmltag <p>hello</p>}}");
    data.setText(QStringLiteral("hello"));
    editor.insertFromMimeData(&data);
    EXPECT_EQ(dumpItems(editor.richDocument().items), QStringLiteral("\"hello\"#0"));
}

TEST_F(RichViewEditTest, TheSameDocumentPastedTwiceGivesTheSameNativeBytes)
{
    const QByteArray rtf = fixture("libreoffice.rtf");
    clipboard.setContent({std::nullopt, rtf, {}, {}, {}, false, {}});
    auto pastedBytes = [&] {
        // Clearing and deleting the unused styles before each paste makes both pastes start from
        // the same sheet.
        editor.clear();
        editor.deleteUnusedStyles();
        EXPECT_TRUE(editor.paste(clipboard));
        return saveNative(editor.richDocument());
    };
    const QByteArray first = pastedBytes();
    EXPECT_EQ(pastedBytes(), first);
    // The viewer holds what the reader read, through its layout and back.
    EXPECT_EQ(first, saveNative(readRtf(rtf).value()));
}

TEST_F(RichViewEditTest, NativeFormTravelsThroughTheClipboardWithItsStyles)
{
    Document source = documentOf({{{"plain ", 0}, {"bold", 1}}});
    TextStyle bold;
    bold.bold = true;
    bold.fontName = QStringLiteral("Courier New");
    source.styles.appendTextStyle(bold);
    editor.setRichDocument(source);
    editor.selectAll();
    // With the flag set, copySelection also writes the rich forms, as the RichText check below
    // shows.
    ASSERT_TRUE(editor.copySelection(clipboard, true));
    ASSERT_TRUE(clipboard.nativeRichText().size() > 0);
    EXPECT_EQ(clipboard.text(), QStringLiteral("plain bold"));
    EXPECT_TRUE(clipboard.richText().startsWith("{\\rtf1"));

    RichViewEdit target;
    ASSERT_TRUE(target.paste(clipboard));
    // The native form carries the styles, so the target saves to the same bytes as the source,
    // font name included.
    EXPECT_EQ(saveNative(target.richDocument()), saveNative(source));
    EXPECT_EQ(target.richDocument().styles.textStyle(1).fontName, QStringLiteral("Courier New"));
}

TEST_F(RichViewEditTest, CopyAsPlainTextAndNothingWithoutASelection)
{
    editor.setRichDocument(documentOf({{{"one", 0}}, {{"two", 0}}}));
    clipboard.setContent({QStringLiteral("before"), {}, {}, {}, {}, false, {}});
    // Without a selection nothing is copied and the clipboard keeps what it had.
    EXPECT_FALSE(editor.copySelection(clipboard, false));
    EXPECT_EQ(clipboard.text(), QStringLiteral("before"));

    QTextCursor cursor = editor.textCursor();
    cursor.setPosition(1);
    // Positions 1 to 6 run across the paragraph break, and the break is copied as "\r\n".
    cursor.setPosition(6, QTextCursor::KeepAnchor);
    editor.setTextCursor(cursor);
    bool marked = false;
    // A copying handler may change the content before it is written, and the marker becomes its
    // own format.
    QObject::connect(&editor, &RichViewEdit::copying, [&](platform::ClipboardContent& content) {
        content.marker = true;
        marked = true;
    });
    ASSERT_TRUE(editor.copySelection(clipboard, false));
    EXPECT_TRUE(marked);
    EXPECT_EQ(clipboard.text(), QStringLiteral("ne\r\ntw"));
    // Without the flag no rich text is written.
    EXPECT_FALSE(clipboard.hasFormat(platform::ClipboardFormat::RichText));
    EXPECT_TRUE(clipboard.hasFormat(platform::ClipboardFormat::Marker));
}

TEST_F(RichViewEditTest, UserEditsReachTheModel)
{
    editor.setRichDocument(documentOf({{{"Hello", 0}}}));
    // Setting a document is not counted as a change.
    EXPECT_EQ(changes, 0);
    QTextCursor cursor = editor.textCursor();
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(QStringLiteral(" there"));
    EXPECT_GT(changes, 0);
    EXPECT_EQ(dumpItems(editor.richDocument().items), QStringLiteral("\"Hello there\"#0"));
    // notifyChange sends changed without an edit.
    editor.notifyChange();
    EXPECT_GT(changes, 1);
}

TEST_F(RichViewEditTest, LinkUnderAPoint)
{
    StyleSheet styles;
    TextStyle link;
    link.jump = true;
    styles.appendTextStyle(link);
    Document document;
    document.styles = styles;
    document.items = {textItem(QStringLiteral("plain ")), textItem(QStringLiteral("www.example.com"), 1, QStringLiteral("http://www.example.com"))};
    document.items[1].continuesParagraph = true;
    editor.setRichDocument(document);
    editor.show();

    QTextCursor cursor(editor.document());
    cursor.setPosition(10);
    const QPoint onLink = editor.cursorRect(cursor).center() + QPoint(2, 0);
    const ItemAtPoint hit = editor.itemAt(onLink);
    EXPECT_TRUE(hit.isText);
    EXPECT_TRUE(hit.isHyperlink);
    EXPECT_EQ(hit.tag, QStringLiteral("http://www.example.com"));
    cursor.setPosition(2);
    EXPECT_FALSE(editor.itemAt(editor.cursorRect(cursor).center() + QPoint(2, 0)).isHyperlink);
    // A point far past the end of the text is on no text.
    EXPECT_FALSE(editor.itemAt(QPoint(390, 290)).isText);
}

TEST_F(RichViewEditTest, RtfFilesWithAndWithoutInformation)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("clip.rtf"));
    Document document = documentOf({{{"body", 0}}});
    document.info = DocumentInfo{QStringLiteral("<title>VABC</title>"), QStringLiteral("<progr>x</progr>"), QString()};
    editor.setRichDocument(document);
    ASSERT_TRUE(editor.saveRtf(path));

    RichViewEdit loaded;
    ASSERT_TRUE(loaded.loadRtf(path));
    EXPECT_EQ(loaded.richDocument().info, document.info);
    EXPECT_EQ(dumpItems(loaded.richDocument().items), QStringLiteral("\"body\"#0"));

    // With false the RTF is written without its \info group.
    ASSERT_TRUE(loaded.saveRtf(path, false));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_FALSE(file.readAll().contains("\\info"));
    // A file that is missing and a folder that does not exist both give false and no throw.
    EXPECT_FALSE(loaded.loadRtf(folder.filePath(QStringLiteral("missing.rtf"))));
    EXPECT_FALSE(loaded.saveRtf(folder.filePath(QStringLiteral("no/such/folder.rtf"))));
}

TEST_F(RichViewEditTest, PlainTextFiles)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("clip.txt"));
    // The UTF-8 byte order mark is left out of the text, and "\r\n" separates two paragraphs.
    ASSERT_TRUE(writeTestFile(path, "\xEF\xBB\xBF" "caf\xC3\xA9\r\nline two"));
    ASSERT_TRUE(editor.loadText(path));
    EXPECT_EQ(dumpItems(editor.richDocument().items), QString::fromUtf8("\"caf\xC3\xA9\"#0 | \"line two\"#0"));
}

TEST_F(RichViewEditTest, ClearKeepsTheStylesUntilUnusedOnesAreDeleted)
{
    clipboard.setContent({std::nullopt, QByteArray("{\\rtf1 {\\b bold} plain}"), {}, {}, {}, false, {}});
    ASSERT_TRUE(editor.paste(clipboard));
    // The pasted RTF adds its styles to the sheet, which now holds 3 text styles.
    EXPECT_EQ(editor.richDocument().styles.textStyleCount(), 3);
    editor.clear();
    EXPECT_TRUE(editor.richDocument().items.isEmpty());
    EXPECT_EQ(editor.richDocument().styles.textStyleCount(), 3);
    editor.deleteUnusedStyles();
    // Only the styles that the empty document still needs remain.
    EXPECT_EQ(editor.richDocument().styles.textStyleCount(), 1);
}

TEST_F(RichViewEditTest, ZoomHeightAndLines)
{
    editor.setContentMargins(10);
    editor.setRichDocument(documentOf({{{QStringLiteral("word ").repeated(200), 0}}}));
    editor.show();
    const int lines = editor.lineCount();
    const int height = editor.documentHeight();
    EXPECT_GT(lines, 3);
    editor.setZoomPercent(200);
    // At 200 percent the height grows by more than half, and format() keeps the zoom when it lays
    // out again.
    EXPECT_GT(editor.documentHeight(), height * 3 / 2);
    EXPECT_GT(editor.lineCount(), lines);
    editor.format();
    EXPECT_GT(editor.documentHeight(), height * 3 / 2);
    editor.setZoomPercent(100);
    // Back at 100 percent, height and line count are the same as before.
    EXPECT_EQ(editor.documentHeight(), height);
    EXPECT_EQ(editor.lineCount(), lines);
    EXPECT_EQ(changes, 0);  // laying out is no change of the content
}

// Qt's layout gives up on a document taller than about eight million pixels unless
// it knows how tall a page is: it lays the same part out again for ever.
TEST_F(RichViewEditTest, ADocumentOfMillionsOfPixelsIsLaidOutToItsEnd)
{
    editor.setZoomPercent(800);
    editor.show();
    QString lines = QStringLiteral("line\n").repeated(90000);
    lines.chop(1);
    editor.showRendered(renderDocument(documentFromPlainText(lines)));
    QElapsedTimer clock;
    clock.start();
    // The layout runs in steps, so events are processed until it is done or 60 seconds have
    // passed.
    while (!editor.laidOut() && clock.elapsed() < 60000)
        QCoreApplication::processEvents();
    ASSERT_TRUE(editor.laidOut());
    // More than 9 million pixels shows that the layout got past the point where it would stop.
    EXPECT_GT(editor.documentHeight(), 9'000'000);
    // The page is only as tall as the document.
    EXPECT_LT(editor.documentHeight(), 12'000'000);
}

TEST_F(RichViewEditTest, ADocumentRenderedOnAnotherThreadShowsZoomedAndTakesEdits)
{
    const Document document = documentOf({{{QStringLiteral("word ").repeated(200), 0}}, {{"link", 0}}});
    RichViewEdit unzoomed;
    unzoomed.resize(400, 300);
    unzoomed.setRichDocument(document);
    unzoomed.show();
    editor.setZoomPercent(200);
    editor.show();
    // get() waits for the render on the worker thread, and the result is shown by the editor on
    // this thread.
    editor.showRendered(std::async(std::launch::async, [&document] { return renderDocument(document); }).get());
    // The zoomed editor shows the same text as the one laid out directly.
    EXPECT_EQ(editor.toPlainText(), unzoomed.toPlainText());
    EXPECT_GT(editor.documentHeight(), unzoomed.documentHeight() * 3 / 2);
    EXPECT_EQ(changes, 0);
    QTextCursor cursor = editor.textCursor();
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(QStringLiteral(" there"));
    EXPECT_GT(changes, 0);
    // The first edit after showing reaches the model and extends its last item.
    EXPECT_EQ(editor.richDocument().items.last().text()->text, QStringLiteral("link there"));
}

TEST(LeadingItems, CutsTextAndTablesAtTheBudget)
{
    const Item link = textItem(QStringLiteral("0123456789"), 1, QStringLiteral("http://x/"));
    const ItemList items{link, pictureItem(PictureFormat::Png, "png", true),
                         tableOf({{cellOf({textItem("aaaa")}), cellOf({textItem("bbbb")}, 1, 2)}, {std::nullopt, cellOf({textItem("cc")})}}),
                         textItem(QStringLiteral("after"))};
    bool cut = false;
    // A budget of 1000 keeps all the items and reports no cut.
    EXPECT_EQ(leadingItems(items, 1000, &cut), items);
    EXPECT_FALSE(cut);

    const ItemList cutText = leadingItems(items, 4, &cut);
    EXPECT_TRUE(cut);
    ASSERT_EQ(cutText.size(), 1);
    // A budget of 4 cuts the link's text to "0123" and keeps its tag.
    EXPECT_EQ(cutText[0].text()->text, QString("0123"));
    EXPECT_EQ(cutText[0].text()->tag, QString("http://x/"));

    // Ten characters of text, the picture, then the first row of the table: the
    // cell that spans two rows keeps only the one there is.
    const ItemList cutTable = leadingItems(items, 19, &cut);
    EXPECT_TRUE(cut);
    ASSERT_EQ(cutTable.size(), 3);
    const TableItem& table = *cutTable[2].table();
    ASSERT_EQ(table.rows.size(), 1);
    EXPECT_EQ(table.rows[0][1]->rowSpan, 1);
    EXPECT_EQ(table.rows[0][0]->items, ItemList{textItem("aaaa")});
}

TEST(LeadingLines, KeepsTheFirstParagraphsLineBreaksAndTables)
{
    // The first paragraph has two lines, because "two" follows a line break. After it come a
    // two-row table, "four" and "five".
    const ItemList items{textItem("one"), continuing(textItem("bold", 1)), continuing(textItem("two"), true),
                         tableOf({{cellOf({textItem("a")})}, {cellOf({textItem("b")})}}), textItem("four"),
                         textItem("five")};
    struct Case {
        qsizetype lines;
        qsizetype kept;
    };
    // Each line count keeps one item more than the count before it, from 1 on. So the line break
    // ends a line, and the two-row table counts as one line. 9 lines keep all six items with no
    // cut.
    for (const Case& test : {Case{0, 0}, Case{1, 2}, Case{2, 3}, Case{3, 4}, Case{4, 5}, Case{5, 6}, Case{9, 6}}) {
        bool cut = false;
        const ItemList kept = leadingLines(items, test.lines, &cut);
        EXPECT_EQ(kept, items.mid(0, test.kept)) << test.lines;
        EXPECT_EQ(cut, test.kept < items.size()) << test.lines;
    }
}

TEST_F(RichViewEditTest, AViewerShowsTheStartOfABigDocumentAndKeepsAllOfIt)
{
    // At most 100 characters are shown, while the model keeps the whole document.
    editor.setDisplayLimit(100);
    const QString line = QStringLiteral("twenty characters ..");
    clipboard.setContent({line.repeated(1000), {}, {}, {}, {}, false, {}});
    ASSERT_TRUE(editor.paste(clipboard));
    EXPECT_EQ(editor.richDocument().items.size(), 1);
    EXPECT_EQ(editor.richDocument().items[0].text()->text.size(), 20000);
    EXPECT_FALSE(editor.showsWholeDocument());
    // The 20000 pasted characters stay in one item in the model, but the view holds at most 101
    // positions: the 100 shown and the closing paragraph end.
    EXPECT_LE(editor.document()->characterCount(), 101);
    EXPECT_EQ(changes, 1);

    clipboard.setContent({line, {}, {}, {}, {}, false, {}});
    editor.clear();
    ASSERT_TRUE(editor.paste(clipboard));
    // A text that fits in the limit is shown whole.
    EXPECT_TRUE(editor.showsWholeDocument());
    EXPECT_EQ(editor.document()->toPlainText(), line);
}

}  // namespace
