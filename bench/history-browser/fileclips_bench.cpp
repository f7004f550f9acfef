// The File Clips page with a big history, in a window of its own (run it with
// QT_QPA_PLATFORM=offscreen): 1,000 file clips (the most a history keeps) listed, a search through 1,000 clips
// of 1,000 paths each whose only match is the last clip, and a clip of 10,000 files
// shown in the pane. Prints how long each took and the longest time the window's
// event loop did not run meanwhile.
#include "history-browser/fileclipspage.h"
#include "history-browser/orbekmain.h"
#include "platform/clipboard/fakeclipboard.h"
#include "platform/dialogs/dialogs.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>

#include <cstdio>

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

// The longest pause of the event loop while something runs, seen by a timer that
// fires as often as it can.
class StallMeter {
public:
    StallMeter()
    {
        timer_.setInterval(0);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            longest_ = qMax(longest_, since_.restart());
        });
    }
    void start()
    {
        longest_ = 0;
        since_.start();
        timer_.start();
    }
    qint64 stop()
    {
        timer_.stop();
        return qMax(longest_, since_.elapsed());
    }

private:
    QTimer timer_;
    QElapsedTimer since_;
    qint64 longest_ = 0;
};

void report(const char* what, qint64 elapsed, qint64 stall)
{
    std::printf("%-48s %6lld ms   longest stall %4lld ms\n", what, static_cast<long long>(elapsed),
                static_cast<long long>(stall));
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
    return 0;
}
