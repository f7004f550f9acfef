// The File Clips page with a big history, in a window of its own (run it with
// QT_QPA_PLATFORM=offscreen): 1,000 file clips (the most a history keeps) listed, a search through 1,000 clips
// of 1,000 paths each whose only match is the last clip, a clip of 10,000 files
// shown in the pane, 5,000 and 20,000 files removed from a clip of 40,000, a folder
// of 60,000 files pasted into a clip, and a temporary list of 60,000 files sent by
// the clipboard manager. Prints how long each took and the longest time the
// window's event loop did not run meanwhile (for the list sent, also how long the
// sender waited for its answer).
#include "history-browser/fileclipspage.h"
#include "history-browser/orbekmain.h"
#include "platform/clipboard/fakeclipboard.h"
#include "common/browsercommands.h"
#include "platform/dialogs/dialogs.h"
#include "platform/messaging/messaging.h"
#include "widgets/filelistview.h"

#include "bench/support/stallmeter.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QAbstractItemView>
#include <QAction>
#include <QFile>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>

#include <chrono>
#include <cstdio>
#include <functional>
#include <future>

namespace {

void writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(content);
}

QString clipName(int items, int number)
{
    return QStringLiteral("%1 Items (0 Folders, %1 Files)-%1-%2-%3.fcl")
        .arg(items)
        .arg(items * 1000)
        .arg(number, 8, 10, QLatin1Char('0'));
}

void report(const char* what, qint64 elapsed, qint64 stall)
{
    std::printf("%-48s %6lld ms   longest stall %4lld ms\n", what, static_cast<long long>(elapsed),
                static_cast<long long>(stall));
}

// Runs the event loop until the condition holds; false after a minute without.
bool waitFor(const std::function<bool()>& condition)
{
    QElapsedTimer waited;
    waited.start();
    while (!condition()) {
        if (waited.elapsed() > 60000)
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    }
    return true;
}

int fileClipCount(const QString& folder)
{
    return int(QDir(folder).entryList({QStringLiteral("*.fcl")}, QDir::Files).size());
}

// Shows the window and waits for the listing its start begins; listings counts
// every listing of the page.
void showListed(TformOrbek& form, int& listings)
{
    QObject::connect(form.pageFileClips, &FileClipsPage::FileClipListLoaded, [&listings] { ++listings; });
    form.show();
    while (listings == 0)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
}

}  // namespace

int main(int argc, char* argv[])
{
    // A runtime folder of its own: the list is sent to this window, not to a
    // browser that runs elsewhere on the machine.
    QTemporaryDir runtime;
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    QApplication application(argc, argv);
    platform::ScriptedDialogs dialogs;
    platform::FakeClipboard clipboard;
    QTemporaryDir folder;
    const QString program = folder.path() + u'/';
    const QString clips = program + QStringLiteral("history/fileclips/");
    QDir().mkpath(clips);
    // The start purges the folder to its maximum, which holds at most 1,000 clips.
    writeFile(program + QStringLiteral("Vostrel.ini"), "[General]\r\nMaxFileClips=1000\r\n");
    StallMeter stall;
    QElapsedTimer clock;

    // The most clips the history keeps, listed.
    for (int number = 0; number < 1000; ++number)
        writeFile(clips + clipName(1, number), "/x/a\r\n");
    {
        TformOrbek form(clipboard, program, {});
        int loaded = 0;
        // The listing of the start first; then the one that is measured.
        showListed(form, loaded);
        stall.start();
        clock.start();
        form.pageFileClips->LoadFileClipList();
        while (loaded < 2 && clock.elapsed() < 60000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        report("1,000 file clips (the maximum) listed", clock.elapsed(), stall.stop());
    }
    for (const QString& name : QDir(clips).entryList(QDir::Files))
        QFile::remove(clips + name);

    // 1,000 clips of 1,000 paths; the term is only in the oldest.
    QByteArray paths;
    for (int path = 0; path < 1000; ++path)
        paths += "/home/user/Documents/projects/reports/quarter/file-" + QByteArray::number(path) + ".txt\r\n";
    for (int number = 0; number < 1000; ++number)
        writeFile(clips + clipName(1000, number), number == 0 ? paths + "/home/user/Überschrift.txt\r\n" : paths);
    {
        TformOrbek form(clipboard, program, {});
        FileClipsPage* const page = form.pageFileClips;
        int loaded = 0;
        showListed(form, loaded);
        page->lvFileClipsList->setCurrentIndex(page->lvFileClipsList->model()->index(0, 0));
        page->edtSearchFileClips->setText(QStringLiteral("überschrift"));
        int finished = 0;
        QObject::connect(page, &FileClipsPage::SearchFinished, [&] { ++finished; });
        stall.start();
        clock.start();
        page->btnSearchFileClips->click();
        while (finished == 0 && clock.elapsed() < 60000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        report("search through 1,000 clips of 1,000 paths", clock.elapsed(), stall.stop());
    }
    for (const QString& name : QDir(clips).entryList(QDir::Files))
        QFile::remove(clips + name);

    // A clip of 10,000 files, every one of them there, shown in the pane.
    const QString files = program + QStringLiteral("files/");
    QDir().mkpath(files);
    QByteArray big;
    for (int number = 0; number < 10000; ++number) {
        const QString file = files + QStringLiteral("document %1.txt").arg(number);
        writeFile(file, "x");
        big += file.toUtf8() + "\r\n";
    }
    writeFile(clips + clipName(10000, 1), big);
    writeFile(clips + clipName(1, 0), "/x/a\r\n");
    {
        TformOrbek form(clipboard, program, {});
        FileClipsPage* const page = form.pageFileClips;
        int loaded = 0;
        showListed(form, loaded);
        QTreeView* const list = page->lvFileClipsList;
        const int bigRow = list->model()->index(0, 0).data().toString().startsWith(QLatin1String("10000")) ? 0 : 1;
        list->setCurrentIndex(list->model()->index(1 - bigRow, 0));
        QCoreApplication::processEvents();
        stall.start();
        clock.start();
        list->setCurrentIndex(list->model()->index(bigRow, 0));
        while (page->FileClipFiles->count() < 10000 && clock.elapsed() < 60000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        report("a clip of 10,000 files shown in the pane", clock.elapsed(), stall.stop());
        if (page->FileClipFiles->count() != 10000)
            std::printf("the pane shows %d files\n", page->FileClipFiles->count());
    }
    for (const QString& name : QDir(clips).entryList(QDir::Files))
        QFile::remove(clips + name);

    // 60,000 files in one folder; a clip of the first 40,000.
    QByteArray list;
    for (int number = 0; number < 60000; ++number) {
        const QString file = files + QStringLiteral("document %1.txt").arg(number);
        if (number >= 10000)
            writeFile(file, "x");
        if (number < 40000)
            list += file.toUtf8() + "\r\n";
    }
    writeFile(clips + clipName(40000, 1), list);
    for (const int removed : {5000, 20000}) {
        TformOrbek form(clipboard, program, {});
        FileClipsPage* const page = form.pageFileClips;
        int loaded = 0;
        showListed(form, loaded);
        waitFor([&] { return page->FileClipFiles->count() == 40000; });
        QAbstractItemView* const items = page->FileClipFiles->itemView();
        QItemSelection selection;
        const int step = 40000 / removed;
        for (int row = 0; row < 40000; row += step)
            selection.select(items->model()->index(row, 0), items->model()->index(row, 0));
        items->selectionModel()->select(selection, QItemSelectionModel::Select | QItemSelectionModel::Rows);
        QCoreApplication::processEvents();
        const int before = fileClipCount(clips);
        dialogs.answers = {platform::DialogButton::Yes};
        stall.start();
        clock.start();
        page->mFileClipEditRemove->trigger();
        const bool written = waitFor([&] { return fileClipCount(clips) > before; });
        const QByteArray what = QByteArray::number(removed) + " of 40,000 files removed from a clip";
        report(what.constData(), clock.elapsed(), stall.stop());
        if (!written || page->FileClipFiles->count() != 40000 - removed)
            std::printf("the pane shows %d files, clip written: %d\n", page->FileClipFiles->count(), int(written));
        for (const QString& name : QDir(clips).entryList(QDir::Files)) {
            if (!name.startsWith(QLatin1String("40000 ")))
                QFile::remove(clips + name);
        }
    }
    {
        TformOrbek form(clipboard, program, {});
        FileClipsPage* const page = form.pageFileClips;
        int loaded = 0;
        showListed(form, loaded);
        waitFor([&] { return page->FileClipFiles->count() == 40000; });
        platform::ClipboardContent content;
        content.files = QStringList{program + QStringLiteral("files")};
        clipboard.setContent(content);
        const int before = fileClipCount(clips);
        stall.start();
        clock.start();
        page->mFileClipEditPaste->trigger();
        const bool written = waitFor([&] { return fileClipCount(clips) > before; });
        report("a folder of 60,000 files pasted into a clip", clock.elapsed(), stall.stop());
        if (!written)
            std::printf("no clip written\n");
    }
    for (const QString& name : QDir(clips).entryList(QDir::Files))
        QFile::remove(clips + name);

    // What the clipboard manager sends when it shows a list of 60,000 files.
    QByteArray temporary;
    for (int number = 0; number < 60000; ++number)
        temporary += (files + QStringLiteral("document %1.txt").arg(number)).toUtf8() + "\r\n";
    const QString temporaryList = program + QStringLiteral("temporary.fcl");
    writeFile(temporaryList, temporary);
    {
        TformOrbek form(clipboard, program, {});
        FileClipsPage* const page = form.pageFileClips;
        int loaded = 0;
        showListed(form, loaded);
        // Whatever the start does after its listing is over before the list is sent.
        QElapsedTimer settling;
        settling.start();
        while (settling.elapsed() < 1000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        const platform::WindowEndpoint window =
            platform::findWindow(BrowserCommands::WindowClass, BrowserCommands::WindowCaption);
        const platform::WindowMessage message{platform::copyDataMessage, 0, 0,
                                              platform::copyDataFromText(BrowserCommands::ShowTempFilesClipText(temporaryList))};
        stall.start();
        clock.start();
        qint64 answeredAfter = -1;
        auto answer = std::async(std::launch::async, [&] {
            QElapsedTimer waited;
            waited.start();
            platform::sendMessage(window, message, 30000);
            answeredAfter = waited.elapsed();
        });
        const bool shown = waitFor([&] {
            return page->FileClipFiles->count() == 60000 && answer.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
        });
        report("a list of 60,000 files sent and shown", clock.elapsed(), stall.stop());
        std::printf("%-48s %6lld ms\n", "  the sender waited for its answer", static_cast<long long>(answeredAfter));
        if (!shown)
            std::printf("the pane shows %d files\n", page->FileClipFiles->count());
    }
    return 0;
}
