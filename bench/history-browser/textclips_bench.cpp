// The history browser's text clip list over 10,000 clips, in the real window on the
// offscreen platform: how soon the first rows show, when the whole list is there,
// what one sort costs, the longest time the window did not answer while listing,
// and how long the purge of 10,000 clips down to 100 takes. The window starts on an
// empty history (its start purge would keep no more than 1000 clips), then the
// folder of clips takes the place of the empty one and the list reads it anew.
//
// Run: build/bench/textclips_bench [clips]
#include "common/clipfiles.h"
#include "history-browser/historypurge.h"
#include "history-browser/jamfilelist.h"
#include "history-browser/orbekmain.h"
#include "history-browser/textclipmodel.h"
#include "history-browser/textclipspage.h"
#include "platform/clipboard/fakeclipboard.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

namespace {

void WriteClips(const QString& folder, int count)
{
    QDir().mkpath(folder);
    for (int i = 0; i < count; ++i) {
        const QString caption = QStringLiteral("Clip number %1 of the benchmark").arg(i);
        QByteArray content;
        QString name;
        if (i % 10 == 0) {
            content = "{\\rtf1" + (ClipFiles::RtfTitleTag(caption) + ClipFiles::RtfProgramTag("WRITER")
                                   + ClipFiles::RtfDocumentTag("Letter.odt", "https://example.org/" + QString::number(i)))
                                      .toLatin1()
                      + "\r\n{\\b some} text}";
            name = QStringLiteral("clip %1.rtf").arg(i);
        } else {
            content = ClipFiles::TextClipContent(
                {caption, "Document " + QString::number(i % 97), "EDITOR", ClipFiles::UnknownAddress}, QString(200, u'x'));
            name = QStringLiteral("clip %1.txt").arg(i);
        }
        QFile file(folder + name);
        file.open(QIODevice::WriteOnly);
        file.write(content);
    }
}

double Milliseconds(const QElapsedTimer& timer)
{
    return timer.nsecsElapsed() / 1e6;
}

}  // namespace

int main(int argc, char** argv)
{
    // The window needs no screen; bench.sh runs this as it is.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const int count = argc > 1 ? QByteArray(argv[1]).toInt() : 10000;
    QTemporaryDir portable;
    const QString programFolder = portable.path() + u'/';
    const QString textClipFolder = programFolder + ClipFiles::TextClipsFolder;
    const QString preparedFolder = programFolder + "prepared/";
    WriteClips(preparedFolder, count);

    // The event loop's longest pause: a timer that should tick every 5 ms.
    qint64 longestStall = 0;
    QElapsedTimer sinceTick;
    QTimer ticker;
    ticker.setInterval(5);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        longestStall = qMax(longestStall, sinceTick.elapsed());
        sinceTick.restart();
    });

    platform::FakeClipboard clipboard;
    TformOrbek form(clipboard, programFolder, {});
    form.show();
    while (!form.state().TextListingDone)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    QDir().rename(textClipFolder, programFolder + "empty");
    QDir().rename(preparedFolder, textClipFolder);

    QElapsedTimer sinceStart;
    sinceStart.start();
    sinceTick.start();
    ticker.start();
    form.ReloadTextClipList();
    const double started = Milliseconds(sinceStart);
    double firstRows = -1;
    while (!form.state().TextListingDone) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        if (firstRows < 0 && form.TextClips().rowCount() > 0)
            firstRows = Milliseconds(sinceStart);
    }
    const double wholeList = Milliseconds(sinceStart);
    ticker.stop();

    QElapsedTimer sorting;
    sorting.start();
    form.pageTextClips->JamFileListTextClips->header()->setSortIndicator(CaptionColumn, Qt::AscendingOrder);
    QCoreApplication::processEvents();
    const double captionSort = Milliseconds(sorting);
    sorting.restart();
    form.pageTextClips->JamFileListTextClips->header()->setSortIndicator(ModifiedColumn, Qt::DescendingOrder);
    QCoreApplication::processEvents();
    const double modifiedSort = Milliseconds(sorting);

    QElapsedTimer purging;
    purging.start();
    const int deleted = HistoryPurge::PurgeFolder(textClipFolder, {"*.txt", "*.rtf"}, 100);
    const double purge = Milliseconds(purging);

    std::printf("text clips: %d (%d rows listed)\n", count, form.TextClips().rowCount());
    std::printf("listing started (window busy):                      %8.1f ms\n", started);
    std::printf("first rows in the list:                             %8.1f ms\n", firstRows);
    std::printf("whole list, sorted newest first:                    %8.1f ms\n", wholeList);
    std::printf("longest stall of the window while listing:          %8lld ms\n", longestStall);
    std::printf("sort by caption:                                    %8.1f ms\n", captionSort);
    std::printf("sort by modification time:                          %8.1f ms\n", modifiedSort);
    std::printf("purge down to 100 (%d deleted):                   %8.1f ms\n", deleted, purge);
    return 0;
}
