// Reading and writing a large RTF document: about 5 MB of formatted text, links,
// tables and pictures, generated here.
#include "common/urlscan.h"
#include "richtext/nativeformat.h"
#include "richtext/rtfreader.h"
#include "richtext/rtfwriter.h"

#include <QBuffer>
#include <QImage>
#include <QRandomGenerator>

#include <benchmark/benchmark.h>

using namespace richtext;

namespace {

// The generator stops after the first section that brings the written RTF to at least this many
// bytes.
constexpr qsizetype targetSize = 5 * 1024 * 1024;

// The pixels are random per seed, so PNG compression cannot shrink them much, and the same seed
// gives the same bytes on each run; the OR with 0xFF000000 makes every pixel opaque.
QByteArray noisePng(int side, quint32 seed)
{
    QRandomGenerator random(seed);
    QImage image(side, side, QImage::Format_RGB32);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x)
            image.setPixel(x, y, random.generate() | 0xFF000000);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

Document largeDocument()
{
    Document document;
    TextStyle bold;
    bold.bold = true;
    const int boldStyle = document.styles.appendTextStyle(bold);
    TextStyle link;
    link.jump = link.underline = true;
    link.color = QColor(Qt::blue);
    const int linkStyle = document.styles.appendTextStyle(link);
    TextStyle heading;
    heading.fontName = QStringLiteral("Times New Roman");
    heading.pointSize = 16;
    const int headingStyle = document.styles.appendTextStyle(heading);

    auto continuing = [](Item item) {
        item.continuesParagraph = true;
        return item;
    };
    // The é and € characters put non-ASCII text into every paragraph.
    const QString sentence = QString::fromUtf8("The quick brown fox jumps over the lazy dog, caf\xC3\xA9 \xE2\x82\xAC 42. ");
    // The whole document is written as RTF before each section, so building costs one full write
    // per section on top of the sections themselves.
    for (int section = 0; writeRtf(document).size() < targetSize; ++section) {
        document.items.append(textItem(QStringLiteral("Section %1").arg(section), headingStyle));
        for (int paragraph = 0; paragraph < 40; ++paragraph) {
            document.items.append(textItem(sentence.repeated(3)));
            document.items.append(continuing(textItem(QStringLiteral("important"), boldStyle)));
            document.items.append(continuing(textItem(QStringLiteral(" see "))));
            document.items.append(continuing(textItem(QStringLiteral("www.example.com"), linkStyle, QStringLiteral("www.example.com"))));
        }
        TableItem table;
        for (int row = 0; row < 10; ++row) {
            TableRow cells;
            for (int column = 0; column < 4; ++column) {
                TableCell cell;
                cell.width = 2000;
                // Only the first column of each row is bold; the other cells use style 0.
                cell.items = {textItem(QStringLiteral("cell %1.%2").arg(row).arg(column), column == 0 ? boldStyle : 0)};
                cells.append(cell);
            }
            table.rows.append(cells);
        }
        Item tableItem;
        tableItem.content = table;
        document.items.append(tableItem);
        Item picture;
        // Seeded with the section number, so every section carries a different picture.
        picture.content = PictureItem{PictureFormat::Png, noisePng(64, quint32(section)), QSize(), {}, -1, {}};
        document.items.append(picture);
    }
    return document;
}

const Document& sample()
{
    // Built on the first call and then shared by every benchmark here; ReadRtf and WriteRtf reach
    // it before their timed loops, so the building is not part of their figures.
    static const Document document = largeDocument();
    return document;
}

const QByteArray& sampleRtf()
{
    static const QByteArray rtf = writeRtf(sample());
    return rtf;
}

void ReadRtf(benchmark::State& state)
{
    const QByteArray& rtf = sampleRtf();
    for (auto _ : state) {
        std::optional<Document> document = readRtf(rtf);
        benchmark::DoNotOptimize(document);
    }
    // Throughput in RTF bytes read.
    state.SetBytesProcessed(state.iterations() * rtf.size());
    state.counters["rtf_bytes"] = double(rtf.size());
}
BENCHMARK(ReadRtf)->Unit(benchmark::kMillisecond);

void WriteRtf(benchmark::State& state)
{
    const Document& document = sample();
    for (auto _ : state) {
        QByteArray rtf = writeRtf(document);
        benchmark::DoNotOptimize(rtf);
    }
    // Counted with the size of the RTF written once before, so the throughput is in output bytes.
    state.SetBytesProcessed(state.iterations() * sampleRtf().size());
}
BENCHMARK(WriteRtf)->Unit(benchmark::kMillisecond);

// A table of many rows whose first column is one cell merged down all of them:
// writing it must take time in proportion to its cells.
void WriteTallMergedTable(benchmark::State& state)
{
    const int rows = int(state.range(0));
    constexpr int columns = 4;
    TableCell tall;
    tall.rowSpan = rows;
    tall.items = {textItem(QStringLiteral("merged"))};
    TableCell cell;
    cell.items = {textItem(QStringLiteral("cell"))};
    TableItem table;
    for (int row = 0; row < rows; ++row) {
        // Each row starts as four plain cells. Row 0 then holds the tall cell in column 0, and
        // every later row holds nullopt there, the place that the merge covers.
        TableRow cells(columns, cell);
        cells[0] = row == 0 ? std::optional(tall) : std::nullopt;
        table.rows.append(cells);
    }
    Document document;
    Item item;
    item.content = table;
    document.items.append(item);
    for (auto _ : state) {
        QByteArray rtf = writeRtf(document);
        benchmark::DoNotOptimize(rtf);
    }
    state.SetComplexityN(rows);
}
// Range with multiplier 4 gives 1024, 4096, 16384 and 65536 rows, and SetComplexityN with
// Complexity() fits the times against that row count.
BENCHMARK(WriteTallMergedTable)->RangeMultiplier(4)->Range(1024, 65536)->Unit(benchmark::kMillisecond)->Complexity();

void SaveNative(benchmark::State& state)
{
    const Document& document = sample();
    for (auto _ : state) {
        QByteArray native = saveNative(document);
        benchmark::DoNotOptimize(native);
    }
}
BENCHMARK(SaveNative)->Unit(benchmark::kMillisecond);

// Hyperlink detection with a style callback that makes links as needed.
void detectLinksIn(Document& document)
{
    // Each link style is a copy of the text's own style with jump set from toHypertext, handed to
    // textStyleAsNeeded with the original index, so detection may add styles to the document it
    // changes.
    URLScan::DetectHyperlinks(document.items, true, [&](int style, int& linkStyle, bool toHypertext) {
        TextStyle link = document.styles.textStyle(style);
        link.jump = toHypertext;
        linkStyle = textStyleAsNeeded(document.styles, link, style);
    });
}

void DetectHyperlinks(benchmark::State& state)
{
    for (auto _ : state) {
        // Detection changes the document, so each iteration needs a fresh copy of the sample; the
        // copy is made with timing paused.
        state.PauseTiming();
        Document document = sample();
        state.ResumeTiming();
        detectLinksIn(document);
        benchmark::DoNotOptimize(document);
    }
}
BENCHMARK(DetectHyperlinks)->Unit(benchmark::kMillisecond);

// A long plain text with an address on every line: every line is cut into pieces.
void DetectHyperlinksInPlainText(benchmark::State& state)
{
    Document text;
    // 50,000 items, each with one web address and one mail address, so every line is split around
    // two links.
    for (int line = 0; line < 50000; ++line)
        text.items.append(textItem(QStringLiteral("see www.site%1.com now, or mail me%1@example.org.").arg(line)));
    for (auto _ : state) {
        state.PauseTiming();
        Document document = text;
        state.ResumeTiming();
        detectLinksIn(document);
        benchmark::DoNotOptimize(document);
    }
}
BENCHMARK(DetectHyperlinksInPlainText)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
