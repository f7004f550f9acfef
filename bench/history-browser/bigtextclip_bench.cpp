// The history browser with big text clips, in the real window on the offscreen
// platform: how long its event loop stalls (a timer that should tick every 5 ms) and
// how soon the clip is on show while a 20 MB clip arrives, a 10 MB clip is selected,
// edited at its end and saved, the selection leaves a big clip, a search runs
// through 1,000 clips of which two are big, and the 10 MB clip is zoomed and shown
// in another font. The aim: no stall over 100 ms, and a
// 10 MB clip on show within 0.5 s of its selection.
//
// Run: build/bench/bigtextclip_bench [small clips]
#include "common/clipfiles.h"
#include "history-browser/jamfilelist.h"
#include "history-browser/orbekmain.h"
#include "history-browser/textclipeditor.h"
#include "history-browser/textclipmodel.h"
#include "history-browser/textclipsearch.h"
#include "history-browser/textclipspage.h"
#include "platform/app/terminating.h"
#include "platform/clipboard/fakeclipboard.h"

#include "bench/support/measuredstep.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include <cstdio>
#include <functional>
#include <memory>

namespace {

constexpr qint64 MB = 1024 * 1024;

QByteArray BigPlainClip(const QString& caption, qint64 size, const QByteArray& word)
{
    QByteArray content = ClipFiles::TextClipContent({caption, "Document", "EDITOR", ClipFiles::UnknownAddress}, QString());
    const QByteArray line = "Some words of a long text, and an address http://example.com/path?x=1 in it.\r\n";
    content.reserve(size + line.size());
    content += word + "\r\n";
    while (content.size() < size)
        content += line;
    return content;
}

void WriteClip(const QString& path, const QByteArray& content, int ageSeconds)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        qFatal("cannot write %s", qPrintable(path));
    // Written out first, so that closing the file does not set the time anew.
    file.flush();
    file.setFileTime(QDateTime::currentDateTime().addSecs(-ageSeconds), QFileDevice::FileModificationTime);
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const int smallClips = argc > 1 ? QByteArray(argv[1]).toInt() : 998;

    QTemporaryDir portable;
    const QString programFolder = portable.path() + u'/';
    const QString folder = programFolder + ClipFiles::TextClipsFolder;
    QDir().mkpath(folder);
    // More clips than the default maximum stay.
    WriteClip(programFolder + QStringLiteral("Vostrel.ini"), "[General]\r\nMaxTextClips=5000\r\n", 0);
    // The small clips are the newest, the 10 MB clip the oldest; the word searched
    // for stands only in the oldest small clip and at the start of the 10 MB clip.
    for (int i = 0; i < smallClips; ++i) {
        const QString text = i == smallClips - 1 ? QStringLiteral("a clip with the word xylophone in it")
                                                 : QStringLiteral("clip number %1 of the benchmark").arg(i);
        WriteClip(folder + QStringLiteral("clip %1.txt").arg(i),
                  ClipFiles::TextClipContent({text, "Document", "EDITOR", ClipFiles::UnknownAddress}, text), 100 + i);
    }
    const QString tenMB = folder + QStringLiteral("ten megabytes.txt");
    WriteClip(tenMB, BigPlainClip(QStringLiteral("Ten megabytes"), 10 * MB, "marimba"), 100000);

    platform::FakeClipboard clipboard;
    auto window = std::make_unique<TformOrbek>(clipboard, programFolder, QStringList());
    TformOrbek& form = *window;
    form.resize(1000, 700);
    form.show();
    TextClipEditor& editor = *form.pageTextClips->textEditor;
    TJamFileList& list = *form.pageTextClips->JamFileListTextClips;
    StallMeter meter;
    // On show: the first screen of its text is there. Ready: the editor takes input.
    const auto shown = [&editor](const QString& path) {
        return [&editor, path] { return editor.ShownTextClip() == path && editor.RVE->document()->characterCount() > 1; };
    };
    const auto ready = [&editor](const QString& path) {
        return [&editor, path] { return editor.ShownTextClip() == path && !editor.IsLoading(); };
    };
    const auto select = [&list](const QString& path) {
        return [&list, path] {
            list.selectionModel()->setCurrentIndex(list.model()->index(list.rowOfPath(path), 0),
                                                   QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        };
    };
    while (!form.state().TextListingDone)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    // The listing selects the newest clip before it ends, so it is not on show yet.
    const QString smallClip = folder + QStringLiteral("clip 0.txt");
    list.clearSelection();
    measureStep(meter, select(smallClip), ready(smallClip));
    std::printf("listed: %d clips\n", form.TextClips().rowCount());
    std::fflush(stdout);

    // A new clip arrives as the clipboard manager writes it: beside, then renamed.
    const QString twentyMB = folder + QStringLiteral("twenty megabytes.txt");
    const QString beside = programFolder + QStringLiteral("twenty megabytes.part");
    WriteClip(beside, BigPlainClip(QStringLiteral("Twenty megabytes"), 20 * MB, "vibraphone"), 0);
    printStep("a 20 MB clip arrives (listed, first screen shown)",
          measureStep(meter, [&] { QFile::rename(beside, twentyMB); }, shown(twentyMB)));
    printStep("  ... until the editor takes input", measureStep(meter, [] {}, ready(twentyMB)));
    printStep("switch away from the 20 MB clip", measureStep(meter, select(smallClip), shown(smallClip)));
    printStep("select the 10 MB clip (first screen shown)", measureStep(meter, select(tenMB), shown(tenMB)));
    printStep("  ... until the editor takes input", measureStep(meter, [] {}, ready(tenMB)));

    printStep("copy the 10 MB clip from the list", measureStep(meter, 
        [&] { form.CopyTextClipToClipboard(); },
        [&] { return clipboard.text().size() > 10 * 1000 * 1000; }));

    const QByteArray before = [&] {
        QFile file(tenMB);
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }();
    // Types a "q" at the end of the clip on show.
    const auto typeAtTheEnd = [&editor] {
        editor.RVE->setFocus();
        editor.RVE->moveCursor(QTextCursor::End);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Q, Qt::NoModifier, QStringLiteral("q"));
        QApplication::sendEvent(editor.RVE, &press);
    };
    printStep("type one character at its end and save", measureStep(meter, 
        [&] {
            typeAtTheEnd();
            editor.mSaveTextClipClick();
        },
        [&] {
            QFile file(tenMB);
            return !editor.IsModified() && file.size() != before.size() && file.open(QIODevice::ReadOnly)
                   && file.readAll().endsWith("q\r\n");
        }));
    printStep("switch away from the 10 MB clip", measureStep(meter, select(smallClip), shown(smallClip)));
    printStep("select the 20 MB clip (first screen shown)", measureStep(meter, select(twentyMB), shown(twentyMB)));
    printStep("  ... until the editor takes input", measureStep(meter, [] {}, ready(twentyMB)));

    // From the 20 MB clip (the newest) down through the 10 MB clip to the oldest
    // small clip.
    const QString lastSmallClip = folder + QStringLiteral("clip %1.txt").arg(smallClips - 1);
    printStep("search a word in the oldest small clip (from the 20 MB)", measureStep(meter, 
        [&] {
            form.pageTextClips->edtSearchInClips->setText(QStringLiteral("xylophone"));
            form.pageTextClips->textClipSearch->SearchInsideTextClips(false);
        },
        [&] { return ready(lastSmallClip)() && editor.HasSelection(); }));
    // The save made the 10 MB clip the newest: a search from no selection starts there.
    printStep("search a word at the start of the 10 MB clip", measureStep(meter, 
        [&] {
            list.clearSelection();
            form.pageTextClips->edtSearchInClips->setText(QStringLiteral("marimba"));
            form.pageTextClips->textClipSearch->SearchInsideTextClips(false);
        },
        [&] { return ready(tenMB)() && editor.HasSelection(); }));

    // The 10 MB clip is on show, laid out whole: a zoom lays it out anew.
    printStep("zoom in on the 10 MB clip (until it takes input)", measureStep(meter, 
        [&] { editor.mTextZoomIn->trigger(); }, ready(tenMB)));
    editor.mTextZoomDefault->trigger();
    while (!ready(tenMB)())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);

    printStep("monospaced font for the 10 MB clip (until it takes input)", measureStep(meter, 
        [&] { editor.mFontMonospaced->trigger(); }, ready(tenMB)));
    printStep("one character typed, then the proportional font", measureStep(meter, 
        [&] {
            typeAtTheEnd();
            editor.mFontProportional->trigger();
        },
        ready(tenMB)));

    // The program's end (SIGTERM closes the window) with the 20 MB clip on show.
    select(twentyMB)();
    while (!ready(twentyMB)())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    QElapsedTimer closing;
    closing.start();
    platform::setTerminating(true);
    form.close();
    window.reset();
    std::printf("%-58s done after %8.1f ms\n", "close and destroy the window with the 20 MB clip on show",
                closing.nsecsElapsed() / 1e6);
    return 0;
}
