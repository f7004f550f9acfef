// RTF written by other programs: what they wrote must come out as the text, the
// formatting, the link, the table and the picture that were put in.
#include "tests/support/testfiles.h"
#include "documentdump.h"

#include "richtext/documenttext.h"
#include "richtext/rtfreader.h"
#include "richtext/rtfwriter.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace richtext;

namespace {

// Fixture files are looked up in the rtf folder under the directory that the VOSTREL_FIXTURES
// environment variable names, so every test in this file needs that variable set.
QString fixturePath(const QString& name)
{
    return qEnvironmentVariable("VOSTREL_FIXTURES") + QStringLiteral("/rtf/") + name;
}

// A file that will not open is recorded as a failure that names the file, but the test goes on
// with whatever readAll returns.
QByteArray fixture(const QString& name)
{
    QFile file(fixturePath(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    return file.readAll();
}

// One fixture: the RTF file to read, plus the format the reader must report for its picture and
// the separate image file whose bytes that picture must match.
struct Writer {
    const char* file;
    PictureFormat pictureFormat;
    const char* pictureFile;
};

// Lets gtest print a parameter by its file name instead of dumping the struct's raw bytes.
void PrintTo(const Writer& writer, std::ostream* out)
{
    *out << writer.file;
}

// Walks every item list that forEachItemList visits and keeps only the first text item whose text
// contains the string. The match is by containment, so a caller that needs an exact run checks the
// text afterwards, as the bold check does.
const Item* findText(const ItemList& items, const QString& text)
{
    const Item* found = nullptr;
    forEachItemList(items, [&](const ItemList& list) {
        for (const Item& item : list) {
            if (!found && item.text() && item.text()->text.contains(text))
                found = &item;
        }
    });
    return found;
}

// Looks only at the given list, not at lists nested in cells, and returns the first table or null.
const TableItem* findTable(const ItemList& items)
{
    for (const Item& item : items) {
        if (const TableItem* table = item.table())
            return table;
    }
    return nullptr;
}

// Looks only at the given list; the picture check wraps it in forEachItemList to reach pictures
// nested deeper.
const PictureItem* findPicture(const ItemList& items)
{
    for (const Item& item : items) {
        if (const PictureItem* picture = item.picture())
            return picture;
    }
    return nullptr;
}

// Keeps only runs of ASCII letters, so digits and punctuation vanish and accented words are cut:
// "café €5" gives just "caf". Both sides of a comparison go through this, so they lose the same
// parts.
QStringList asciiWords(const QString& text)
{
    static const QRegularExpression word(QStringLiteral("[A-Za-z]+"));
    QStringList words;
    for (auto match = word.globalMatch(text); match.hasNext();)
        words.append(match.next().captured());
    return words;
}

// The text unrtf finds in the file, without its banner and remarks, and without the
// field instructions it shows in place of some links.
QString unrtfText(const QString& path)
{
    // unrtf must be on the PATH; --nopict keeps picture data out of the text. A run longer than 20
    // seconds is recorded as a failure, but its output is still read.
    QProcess unrtf;
    unrtf.start(QStringLiteral("unrtf"), {QStringLiteral("--text"), QStringLiteral("--nopict"), path});
    EXPECT_TRUE(unrtf.waitForFinished(20000));
    // Latin-1 turns each byte into one character, so no output can fail to decode; only ASCII
    // words are compared later anyway.
    QString output = QString::fromLatin1(unrtf.readAllStandardOutput());
    // Everything up to and including the dashed line (17 dashes and a newline, 18 characters) is
    // cut; with no such line, the whole output is kept.
    const qsizetype banner = output.indexOf(QStringLiteral("-----------------\n"));
    if (banner >= 0)
        output = output.mid(banner + 18);
    // Lines starting with ### are dropped, and quoted URLs are dropped so that a link's address
    // does not count as words the document must hold.
    static const QRegularExpression remarks(QStringLiteral("^###.*$"), QRegularExpression::MultilineOption);
    static const QRegularExpression instructions(QStringLiteral("\"[a-z]+://[^\"]*\""));
    return output.remove(remarks).remove(instructions);
}

// Each test reads its fixture afresh; a failed read gives an empty Document, so the later asserts
// fail instead of dereferencing nothing.
class FixtureTest : public ::testing::TestWithParam<Writer> {
protected:
    Document document = readRtf(fixture(QString::fromLatin1(GetParam().file))).value_or(Document());
};

TEST_P(FixtureTest, ReadsTextFormattingLinkTableAndPicture)
{
    const StyleSheet& styles = document.styles;
    const Item* bold = findText(document.items, QStringLiteral("bold text"));
    ASSERT_TRUE(bold);
    // Exact equality shows that the bold run ends where the bold text does and takes in none of
    // its neighbours.
    EXPECT_EQ(bold->text()->text, QStringLiteral("bold text"));
    EXPECT_TRUE(styles.textStyle(bold->text()->style).bold);
    const Item* italic = findText(document.items, QStringLiteral("italic text"));
    ASSERT_TRUE(italic);
    EXPECT_TRUE(styles.textStyle(italic->text()->style).italic);

    const Item* link = findText(document.items, QStringLiteral("the example site"));
    ASSERT_TRUE(link);
    EXPECT_TRUE(isHyperlink(styles, *link));
    // The link target is carried in the text item's tag.
    EXPECT_EQ(link->text()->tag, QStringLiteral("http://www.example.com/page"));

    const QString text = documentText(document.items);
    // Checks that an accented letter, the euro sign and curly quotes survive decoding.
    EXPECT_TRUE(text.contains(u"Unicode: caf\u00e9 \u20ac 5 and \u201Cquotes\u201D.")) << text.toStdString();

    const TableItem* table = findTable(document.items);
    ASSERT_TRUE(table);
    // Row and column counts are asserted first, so the indexing below stays inside the table.
    ASSERT_EQ(table->rows.size(), 3);
    ASSERT_EQ(table->columnCount(), 2);
    EXPECT_EQ(documentText(table->rows[1][0]->items), QStringLiteral("alpha"));
    EXPECT_EQ(documentText(table->rows[2][1]->items), QStringLiteral("two"));
    const Item* inCell = findText(table->rows[1][1]->items, QStringLiteral("one"));
    ASSERT_TRUE(inCell);
    EXPECT_TRUE(styles.textStyle(inCell->text()->style).bold);

    // A picture may sit inside a table cell, so every list is searched, and the first picture
    // found is kept.
    const PictureItem* picture = nullptr;
    forEachItemList(document.items, [&](const ItemList& items) {
        if (!picture)
            picture = findPicture(items);
    });
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->format, GetParam().pictureFormat);
    // The picture's bytes must equal the image file stored beside the fixture, byte for byte.
    EXPECT_EQ(picture->data, fixture(QString::fromLatin1(GetParam().pictureFile)));
    EXPECT_TRUE(text.trimmed().endsWith(QStringLiteral("Last line.")));
}


// The words unrtf finds in a file appear, in the same order, in the given text.
void expectUnrtfWordsIn(const QString& path, const QString& text)
{
    // Every unrtf word must appear in our words at or after the place where the previous one
    // matched. Extra words of ours are allowed, but the order must hold: with unrtf words [a, b],
    // our words [a, x, b] pass and [b, a] fail.
    const QStringList ours = asciiWords(text);
    const QStringList oracle = asciiWords(unrtfText(path));
    // More than 15 words are required, so an empty or broken unrtf run cannot pass the check
    // trivially.
    ASSERT_GT(oracle.size(), 15);
    qsizetype position = 0;
    for (const QString& word : oracle) {
        position = ours.indexOf(word, position);
        ASSERT_GE(position, 0) << "unrtf's word \"" << word.toStdString() << "\" is missing or out of order";
        ++position;
    }
}

TEST_P(FixtureTest, HoldsEveryWordUnrtfFinds)
{
    expectUnrtfWordsIn(fixturePath(QString::fromLatin1(GetParam().file)), documentText(document.items));
}

// Our writer's output is fed to unrtf, and the text we read from the fixture is the reference.
TEST_P(FixtureTest, WhatWeWriteReadsInUnrtf)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("written.rtf"));
    ASSERT_TRUE(writeTestFile(path, writeRtf(document)));
    expectUnrtfWordsIn(path, documentText(document.items));
}

TEST_P(FixtureTest, SurvivesAWriteReadRoundTrip)
{
    // Info is set before writing, because the fixtures need not carry a title, an author or
    // comments, and the round trip should cover them too.
    document.info = DocumentInfo{QStringLiteral("title"), QStringLiteral("author"), QStringLiteral("comments")};
    // value() throws if the written bytes cannot be read back.
    const Document again = readRtf(writeRtf(document)).value();
    EXPECT_EQ(dumpItems(again.items), dumpItems(document.items));
    EXPECT_EQ(again.info, document.info);
    // The same looks, item by item, and every picture byte for byte.
    QList<const Item*> before;
    QList<const Item*> after;
    forEachItemList(document.items, [&](const ItemList& items) {
        for (const Item& item : items)
            before.append(&item);
    });
    forEachItemList(again.items, [&](const ItemList& items) {
        for (const Item& item : items)
            after.append(&item);
    });
    ASSERT_EQ(before.size(), after.size());
    for (qsizetype index = 0; index < before.size(); ++index) {
        if (const TextItem* text = before[index]->text()) {
            // The two styles are looked up in each document's own sheet and compared by font, not
            // by style number.
            EXPECT_TRUE(document.styles.textStyle(text->style).sameFontAs(again.styles.textStyle(after[index]->text()->style)))
                << text->text.toStdString();
            EXPECT_EQ(text->tag, after[index]->text()->tag);
        }
        if (const PictureItem* picture = before[index]->picture()) {
            EXPECT_EQ(*picture, *after[index]->picture());
        }
        EXPECT_TRUE(document.styles.paragraphStyle(before[index]->paragraphStyle)
                        .sameLayoutAs(again.styles.paragraphStyle(after[index]->paragraphStyle)));
    }
}

// The test names come from the file name up to its first dot, so the tests show as pandoc,
// libreoffice and abiword.
INSTANTIATE_TEST_SUITE_P(Writers, FixtureTest,
                         ::testing::Values(Writer{"pandoc.rtf", PictureFormat::Jpeg, "red.jpg"},
                                           Writer{"libreoffice.rtf", PictureFormat::Jpeg, "red.jpg"},
                                           Writer{"abiword.rtf", PictureFormat::Png, "green.png"}),
                         [](const auto& info) {
                             return QString::fromLatin1(info.param.file).section(u'.', 0, 0).toStdString();
                         });

}  // namespace
