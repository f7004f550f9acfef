// The history browser's text editor with clips of one long line, in the real window
// on the offscreen platform: how long its event loop stalls (a timer that should tick
// every 5 ms) while a 10 MB clip of one line, a 10 MB clip of 120 KB lines and a 10 MB
// rich text of one paragraph are selected, moved through, searched, zoomed, edited at
// their end, copied, counted and saved. The aim: no stall over 100 ms, and the first
// screen of a clip on show within 0.5 s of its selection.
//
// Run: build/bench/longlineclip_bench
#include "common/clipfiles.h"
#include "history-browser/boldtabbar.h"
#include "history-browser/jamfilelist.h"
#include "history-browser/orbekmain.h"
#include "history-browser/textclipeditor.h"
#include "history-browser/textclipmodel.h"
#include "history-browser/textclipsearch.h"
#include "history-browser/textclipspage.h"
#include "platform/app/terminating.h"
#include "platform/clipboard/fakeclipboard.h"

#include "bench/support/measuredstep.h"
#include "bench/support/randomwords.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

namespace {

// With MB as 1024 * 1024, each 10 MB clip is 10,485,760 bytes of words, which is above the
// 10,000,000 characters the copy step waits for.
constexpr qsizetype MB = 1024 * 1024;

// Random short words in lines of the given length (0: one line), ending in a word
// that stands nowhere else.
QByteArray Words(qsizetype size, qsizetype lineLength, const QByteArray& last)
{
    // The last word is appended after the random words, so it stands only at the very end of the
    // clip; the search step has to get through the whole clip to find it.
    return randomWords(size, lineLength, 11) + last;
}

void Write(const QString& path, const QByteArray& content)
{
    QFile file(path);
    // A short write counts as a failure, just as a failed open does: qFatal stops the bench rather
    // than timing a clip that is not fully on disk.
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        qFatal("cannot write %s", qPrintable(path));
}

void Key(QWidget* target, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = {})
{
    // Only a press is sent, and sendEvent delivers it at once, so the editor has handled the key
    // before Key returns.
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(target, &press);
}

}  // namespace

int main(int argc, char** argv)
{
    // The platform is chosen when QApplication is built on the next line, so the default has to be
    // set before it; a platform the caller set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);

    QTemporaryDir portable;
    const QString programFolder = portable.path() + u'/';
    const QString folder = programFolder + ClipFiles::TextClipsFolder;
    QDir().mkpath(folder);
    // The plain clips are this header followed by the words; the rich text clip is written with no
    // header.
    const auto header = [](const char* caption) {
        return ClipFiles::TextClipContent({QString::fromLatin1(caption), "D", "P", ClipFiles::UnknownAddress}, QString());
    };
    struct Clip {
        const char* name;
        QString path;
        bool plain;
    };
    // The plain flag decides whether the monospaced font step runs for a clip.
    const Clip clips[] = {
        {"10 MB in one line", folder + QStringLiteral("one line.txt"), true},
        {"10 MB in lines of 120 KB", folder + QStringLiteral("long lines.txt"), true},
        {"10 MB rich text in one paragraph", folder + QStringLiteral("one paragraph.rtf"), false},
    };
    Write(clips[0].path, header("One line") + Words(10 * MB, 0, "xylophone"));
    Write(clips[1].path, header("Long lines") + Words(10 * MB, 120 * 1024, "xylophone"));
    Write(clips[2].path, "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 " + Words(10 * MB, 0, "xylophone") + "}");
    // Before each large clip is measured, this small clip is selected, so selecting the large one
    // always changes the current row and loads it afresh.
    Write(folder + QStringLiteral("small.txt"), header("Small") + "a small clip");

    platform::FakeClipboard clipboard;
    auto window = std::make_unique<TformOrbek>(clipboard, programFolder, QStringList());
    TformOrbek& form = *window;
    form.resize(1000, 700);
    form.pagerHistory->setCurrentWidget(form.pageTextClips);
    form.show();
    TextClipEditor& editor = *form.pageTextClips->textEditor;
    TJamFileList& list = *form.pageTextClips->JamFileListTextClips;
    QWidget* const view = editor.RVE;
    StallMeter meter;
    // Waits for the start's listing of text clips, so rowOfPath can find the clips before any of
    // them is selected.
    while (!form.state().TextListingDone)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);

    // An empty QTextDocument still has one character, so a count above 1 means the clip's text has
    // reached the view, not just its path.
    const auto shown = [&editor](const QString& path) {
        return [&editor, path] { return editor.ShownTextClip() == path && editor.RVE->document()->characterCount() > 1; };
    };
    const auto ready = [&editor] { return !editor.IsLoading() && !editor.IsSaving(); };
    // ClearAndSelect with Rows leaves the clip as the only selected row, as a click on it would.
    const auto select = [&list](const QString& path) {
        list.selectionModel()->setCurrentIndex(list.model()->index(list.rowOfPath(path), 0),
                                               QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    };
    // Used for steps whose work is done once the key event or call has returned.
    const auto at = [] { return true; };
    for (const Clip& clip : clips) {
        std::printf("%s:\n", clip.name);
        const QString small = folder + QStringLiteral("small.txt");
        // Not printed: this only makes the small clip current and waits until it is ready.
        measureStep(meter, [&] { select(small); }, ready);
        printStep("  selected (first screen shown)", measureStep(meter, [&] { select(clip.path); }, shown(clip.path)));
        // An empty step timed against ready gives the time from the first screen until loading is
        // over.
        printStep("  ... until the editor takes input", measureStep(meter, [] {}, ready));
        view->setFocus();
        printStep("  Ctrl+Home", measureStep(meter, [&] { Key(view, Qt::Key_Home, Qt::ControlModifier); }, at));
        printStep("  Page Down, five times", measureStep(meter, [&] {
            for (int i = 0; i < 5; ++i)
                Key(view, Qt::Key_PageDown);
        }, at));
        printStep("  Ctrl+End", measureStep(meter, [&] { Key(view, Qt::Key_End, Qt::ControlModifier); }, at));
        printStep("  one key typed at the end", measureStep(meter, [&] { Key(view, Qt::Key_Q, {}, QStringLiteral("q")); }, at));
        printStep("  Select All (Ctrl+A)", measureStep(meter, [&] { Key(view, Qt::Key_A, Qt::ControlModifier); }, at));
        printStep("  the selection copied (Ctrl+C)", measureStep(meter, [&] { Key(view, Qt::Key_C, Qt::ControlModifier); }, at));
        printStep("  zoom in (until it takes input)", measureStep(meter, [&] { editor.mTextZoomIn->trigger(); }, ready));
        // Zoom and font are put back unprinted, so each following step works at the default look.
        measureStep(meter, [&] { editor.mTextZoomDefault->trigger(); }, ready);
        if (clip.plain) {
            printStep("  monospaced font (until it takes input)",
                      measureStep(meter, [&] { editor.mFontMonospaced->trigger(); }, ready));
            measureStep(meter, [&] { editor.mFontProportional->trigger(); }, ready);
        }
        printStep("  copy the edited clip (Copy, F5)", measureStep(meter, [&] {
            // The clipboard is emptied first, so the size condition can only hold once this copy
            // has arrived.
            clipboard.clear();
            form.CopyTextClipToClipboard();
        }, [&] { return clipboard.text().size() > 10 * 1000 * 1000; }));
        printStep("  the caption dialog's statistics", measureStep(meter, [&] { editor.Statistics(); }, at));
        printStep("  search the word at its end (search box)", measureStep(meter, [&] {
            form.pageTextClips->edtSearchInClips->setText(QStringLiteral("xylophone"));
            // The text is set in the search box as well as passed to SelectFirstOccurrence; the
            // step ends when the editor reports a selection.
            editor.SelectFirstOccurrence(QStringLiteral("xylophone"));
        }, [&] { return editor.HasSelection(); }));
        // The typed q left the clip modified, so the save counts as done only when nothing is
        // loading or saving and the modified flag is cleared.
        printStep("  save (Ctrl+S) until written", measureStep(meter, [&] { editor.mSaveTextClipClick(); },
                                                              [&] { return ready() && !editor.IsModified(); }));
    }
    platform::setTerminating(true);
    form.close();
    window.reset();
    return 0;
}
