// The text editor opening large clips, and a search through a large history that
// finds nothing (so every clip is read): 1 MB of plain text full of addresses, a
// 5 MB rich-text clip, 10,000 plain clips of 2 KB. Run with QT_QPA_PLATFORM=offscreen.
#include "history-browser/clipsearch.h"
#include "history-browser/textclipeditor.h"

#include "common/clipfiles.h"
#include "common/urlscan.h"
#include "richtext/rtfreader.h"
#include "richtext/rtfwriter.h"
#include "platform/clipboard/fakeclipboard.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// Stops the whole run with qFatal when the file cannot be opened or fewer bytes than the content
// are written, so no benchmark goes on to time a missing or cut-short clip.
void WriteFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        qFatal("cannot write %s", qPrintable(path));
}

// Starts from the clip header and empty text that TextClipContent builds, then adds whole lines
// until the content reaches size bytes, so the result is at least size bytes and overshoots by
// less than one line.
QByteArray PlainClip(qsizetype size, const QByteArray& line)
{
    QByteArray content = ClipFiles::TextClipContent({"Caption", "Document", "PROGRAM", "UnknownURL"}, QString());
    while (content.size() < size)
        content += line;
    return content;
}

QByteArray RichClip(qsizetype size)
{
    richtext::Document document;
    richtext::TextStyle bold;
    bold.bold = true;
    const int boldStyle = document.styles.appendTextStyle(bold);
    const QString sentence = QStringLiteral("The quick brown fox jumps over the lazy dog, see www.example.com/page. ");
    // The condition writes the whole document as RTF before each pass, and each pass adds 200
    // paragraphs, so the clip ends at the first multiple of 200 paragraphs whose RTF reaches size
    // bytes.
    for (int paragraph = 0; richtext::writeRtf(document).size() < size; ++paragraph) {
        for (int i = 0; i < 200; ++i) {
            document.items.append(richtext::textItem(sentence.repeated(3)));
            richtext::Item boldItem = richtext::textItem(QStringLiteral("important"), boldStyle);
            // Marked as continuing, so the bold word joins the sentence before it instead of
            // standing as an item of its own paragraph.
            boldItem.continuesParagraph = true;
            document.items.append(boldItem);
        }
    }
    return richtext::writeRtf(document);
}

// The file is written once and one editor serves every iteration; the time of each iteration
// includes the wait for a worker load to finish, so it covers the whole opening and not only the
// call.
void OpenClip(benchmark::State& state, const QString& name, const QByteArray& content)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    WriteFile(path, content);
    platform::FakeClipboard clipboard;
    int zoom = 0;
    TextClipEditor editor(clipboard, zoom);
    editor.resize(800, 600);
    for (auto _ : state) {
        // Cleared first so that every iteration opens the clip into an empty editor instead of
        // over the text of the previous one.
        editor.ClearTextEditor();
        editor.ShowTextClip(path);
        // A big clip is read on a worker.
        while (editor.IsLoading())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        // Reading the character count of the loaded document keeps the load from being treated as
        // unused.
        benchmark::DoNotOptimize(editor.RVE->document()->characterCount());
    }
    state.counters["bytes"] = double(content.size());
}

void BM_OpenPlainClipWithLinks(benchmark::State& state)
{
    OpenClip(state, QStringLiteral("plain.txt"),
             PlainClip(1024 * 1024, "Some words and an address http://example.com/path?x=1 and mail@example.org\r\n"));
}
// Fixed at three iterations; each one opens a whole megabyte clip.
BENCHMARK(BM_OpenPlainClipWithLinks)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_OpenRichClip(benchmark::State& state)
{
    OpenClip(state, QStringLiteral("rich.rtf"), RichClip(5 * 1024 * 1024));
}
BENCHMARK(BM_OpenRichClip)->Unit(benchmark::kMillisecond)->Iterations(3);

// The part of opening that needs no window: reading and finding the addresses.
void BM_ReadRichClipAndDetectLinks(benchmark::State& state)
{
    // Built once, outside the timed loop, so only reading and link detection are timed.
    const QByteArray content = RichClip(5 * 1024 * 1024);
    for (auto _ : state) {
        std::optional<richtext::Document> document = richtext::readRtf(content);
        // The callback only computes an index, style + 1, and adds no style, so the figure is the
        // scan itself without any growth of the style table.
        URLScan::DetectHyperlinks(document->items, true, [](int style, int& linkStyle, bool) { linkStyle = style + 1; });
        benchmark::DoNotOptimize(document->items.size());
    }
}
BENCHMARK(BM_ReadRichClipAndDetectLinks)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SearchWithoutMatch(benchmark::State& state)
{
    QTemporaryDir dir;
    QList<ClipSearch::Row> rows;
    // Every file has the same content and the rows carry captions and a document name that do not
    // contain the term, so FindFirstMatch, starting at row 0, reads every one of the 10,000 files.
    const QByteArray content = PlainClip(2048, "Lorem ipsum dolor sit amet, consectetur adipiscing elit.\r\n");
    for (int i = 0; i < 10000; ++i) {
        const QString path = dir.filePath(QStringLiteral("clip %1.txt").arg(i));
        WriteFile(path, content);
        rows.append({path, QStringLiteral("Caption %1").arg(i), QStringLiteral("Document")});
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(ClipSearch::FindFirstMatch(rows, 0, QStringLiteral("no such term")));
    state.counters["clips"] = double(rows.size());
}
BENCHMARK(BM_SearchWithoutMatch)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv)
{
    // Set before QApplication is built, because the platform plugin is chosen when it is built; a
    // platform already set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
