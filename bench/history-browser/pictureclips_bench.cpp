// Figures of the image clip page, with the history browser's window in process
// (run with QT_QPA_PLATFORM=offscreen or on a display):
// - 1,000 clips of 1920 x 1080: the time until every row is listed, until the first
//   screen of thumbnails is there, and the memory that the page added then;
// - one clip of 4000 x 4000: the time until the preview shows it, one repaint of the
//   frame while it is dragged, and the copy of a framed area (to a stand-in clipboard),
//   made beside the window.
#include "history-browser/orbekmain.h"
#include "history-browser/pictureclipmodel.h"
#include "history-browser/pictureclipspage.h"
#include "history-browser/picturethumbnails.h"
#include "history-browser/boldtabbar.h"
#include "platform/clipboard/fakeclipboard.h"
#include "platform/dialogs/dialogs.h"
#include "widgets/picturecontrol.h"
#include "widgets/qdbselframe.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QItemSelectionModel>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>

namespace {

// Matches MaxImageClips=1000 in the ini written below; with a smaller maximum, the start would
// purge clips before they are listed.
constexpr int clipCount = 1000;

QByteArray pngOf(QSize size)
{
    // For example, pixel (40, 3) gets red 280 % 256 = 24, green 39 and blue 40 ^ 3 = 43, so the
    // colour changes from pixel to pixel.
    QImage picture(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        // Format_RGB32 stores one 32-bit QRgb per pixel, so a scan line can be written as an array
        // of QRgb.
        QRgb* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < size.width(); ++x)
            line[x] = qRgb(x * 7 % 256, y * 13 % 256, (x ^ y) % 256);
    }
    QByteArray png;
    // The PNG is encoded into memory through the buffer; the caller writes the same bytes to each
    // file.
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return png;
}

void write(const QString& path, const QByteArray& content)
{
    QFile file(path);
    // A failed write is reported on stderr and the bench goes on.
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
}

qint64 residentKilobytes()
{
    // The figure comes from the Linux status file: a line such as "VmRSS:   12345 kB" gives 12345.
    // When the file or the line is missing, the result is 0.
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    }
    return 0;
}

// Closes the window as the tray's terminate command does.
void terminate(TformOrbek& form)
{
    // The scripted dialogs answer Yes to any question the terminate command asks, so the window
    // closes without input.
    platform::ScriptedDialogs dialogs;
    dialogs.answers = {platform::DialogButton::Yes};
    form.findChild<QAction*>(QStringLiteral("mTerminateHistoryBrowser"))->trigger();
}

double ms(const QElapsedTimer& clock)
{
    // nsecsElapsed keeps fractions of a millisecond, which elapsed() would round away.
    return clock.nsecsElapsed() / 1e6;
}

// Events are handled for at most 5 ms, then the thread sleeps 200 µs, so the condition is checked
// often; returns false after the timeout.
bool waitFor(const std::function<bool()>& condition, int timeoutMs = 60000)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::usleep(200);
    }
    return true;
}

void ListingAndThumbnails(platform::Clipboard& clipboard)
{
    QTemporaryDir folder;
    const QString images = folder.path() + QStringLiteral("/history/imageclips/");
    QDir().mkpath(images);
    // The start purges the folder to its maximum: it is set to hold every clip.
    write(folder.path() + QStringLiteral("/Vostrel.ini"), "[General]\r\nMaxImageClips=1000\r\n");
    const QByteArray png = pngOf(QSize(1920, 1080));
    // The index is zero-padded to 32 digits in each name, so all 1,000 clips share one PNG and
    // differ only in name.
    for (int clip = 0; clip < clipCount; ++clip)
        write(images + QStringLiteral("BENCH 1920x1080 %1.png").arg(clip, 32, 10, QChar(u'0')), png);

    // Read before the window is built, so the difference taken after the thumbnails counts what
    // the page added.
    const qint64 before = residentKilobytes();
    QElapsedTimer clock;
    clock.start();
    TformOrbek form(clipboard, folder.path() + u'/', {});
    form.resize(1000, 700);
    form.pagerHistory->setCurrentWidget(form.pagePicClips);
    form.show();
    PictureClipsPage* const page = form.pagePicClips;
    if (!waitFor([&] { return form.state().ImageClipsListed; }))
        std::printf("listing did not end\n");
    const double listed = ms(clock);
    const int rows = page->ImageClips->rowCount();
    // The first screen is done when at least one path is visible and every visible row has a
    // thumbnail; each check walks all 1,000 rows.
    const auto firstScreenDone = [&] {
        const QSet<QString> visible = page->JamFileListImageClips->VisiblePaths();
        if (visible.isEmpty())
            return false;
        for (int row = 0; row < page->ImageClips->rowCount(); ++row) {
            const PictureClipRow& clip = page->ImageClips->Row(row);
            if (visible.contains(clip.path)
                && page->Thumbnails->Thumbnail(clip.path, clip.size, clip.modifiedMs).isNull())
                return false;
        }
        return true;
    };
    if (!waitFor(firstScreenDone))
        std::printf("thumbnails did not come\n");
    const double thumbnails = ms(clock);
    // The condition never holds, so this only runs events for 200 ms before memory is read.
    waitFor([&] { return false; }, 200);
    const qint64 after = residentKilobytes();
    std::printf("1,000 clips of 1920 x 1080:\n");
    std::printf("  rows listed (%d):              %8.1f ms\n", rows, listed);
    std::printf("  first screen of thumbnails (%lld): %8.1f ms\n",
                static_cast<long long>(page->JamFileListImageClips->VisiblePaths().size()), thumbnails);
    std::printf("  memory added:                   %8.1f MB (thumbnail cache %.1f MB)\n", (after - before) / 1024.0,
                page->Thumbnails->CachedBytes() / 1048576.0);
    terminate(form);
}

void Preview(platform::Clipboard& clipboard)
{
    QTemporaryDir folder;
    const QString images = folder.path() + QStringLiteral("/history/imageclips/");
    QDir().mkpath(images);
    // The start purges the folder to its maximum: it is set to hold every clip.
    write(folder.path() + QStringLiteral("/Vostrel.ini"), "[General]\r\nMaxImageClips=1000\r\n");
    write(images + QStringLiteral("BENCH 4000x4000 %1.png").arg(0, 32, 10, QChar(u'0')), pngOf(QSize(4000, 4000)));
    // The second clip is 40 x 40 although its name says 4000 x 4000; clip 0's name ends in 32
    // zeros and contains "0000000000000.png", while clip 1's name ends in "0001.png", and that is
    // how the row is chosen.
    write(images + QStringLiteral("BENCH 4000x4000 %1.png").arg(1, 32, 10, QChar(u'0')), pngOf(QSize(40, 40)));
    TformOrbek form(clipboard, folder.path() + u'/', {});
    form.resize(1000, 800);
    form.pagerHistory->setCurrentWidget(form.pagePicClips);
    form.show();
    PictureClipsPage* const page = form.pagePicClips;
    waitFor([&] { return form.state().ImageClipsListed; });
    const int row = page->ImageClips->Row(0).name.contains(QStringLiteral("0000000000000.png")) ? 0 : 1;
    page->JamFileListImageClips->selectionModel()->select(page->ImageClips->index(row),
                                                          QItemSelectionModel::ClearAndSelect);

    QElapsedTimer clock;
    clock.start();
    // The double click is emitted as the view's signal rather than sent as mouse events.
    emit page->JamFileListImageClips->doubleClicked(page->ImageClips->index(row));
    waitFor([&] { return page->ZoomPreviewShown(); });
    // repaint paints at once, so the time for opening includes drawing the preview.
    page->imgTop->repaint();
    const double opened = ms(clock);
    waitFor([&] { return page->QDBSelection->Active(); });

    TQDBSelection* const frame = page->QDBSelection;
    const auto send = [&](QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
        // Press and release carry the left button; moves carry no button but report it as held in
        // buttons, as a drag does.
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, at, frame->mapToGlobal(at), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(frame, &event);
    };
    send(QEvent::MouseButtonPress, QPoint(50, 50), Qt::LeftButton);
    double slowest = 0;
    // The frame is dragged from (100, 100) to (397, 397) in steps of 3; only the file list's
    // repaint after each move is timed, and the slowest is kept.
    for (int step = 0; step < 100; ++step) {
        send(QEvent::MouseMove, QPoint(100 + 3 * step, 100 + 3 * step), Qt::LeftButton);
        clock.restart();
        page->JamFileListImageClips->repaint();
        slowest = std::max(slowest, ms(clock));
    }
    send(QEvent::MouseButtonRelease, QPoint(400, 400), Qt::NoButton);

    clock.restart();
    // returned is how long the call held the window; copied counts from the same start until
    // CopyBusy clears.
    page->CopyZoomedPicture();
    const double returned = ms(clock);
    waitFor([&] { return !page->CopyBusy(); });
    const double copied = ms(clock);
    const QImage copy = clipboard.image();
    std::printf("a clip of 4000 x 4000:\n");
    std::printf("  preview opened:                 %8.1f ms\n", opened);
    std::printf("  one frame repaint (slowest of 100): %5.1f ms\n", slowest);
    std::printf("  framed copy (%d x %d):       %8.1f ms (the window waited %.1f ms)\n", copy.width(), copy.height(),
                copied, returned);
    // The preview is hidden before the window is terminated.
    page->HideZoomPreview();
    terminate(form);
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    // The clipboard is read on an X connection of its own, which the offscreen
    // platform does not have: the copies go to a stand-in.
    platform::FakeClipboard clipboard;
    ListingAndThumbnails(clipboard);
    Preview(clipboard);
    return 0;
}
