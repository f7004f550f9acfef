// The clipboard manager's window while its slow disk work runs: the history write of
// a big picture clip (its file written and put on the disk), a send-to target saving
// that picture as PNG, a send-to target copying a folder tree, and send-to targets
// saving a big rich-text clip as RTF and as plain text. For each: how long
// the same work takes on the benchmark's own thread, which is how long the window
// stood still while it did the work itself, and the window's longest stall while the
// work runs beside it; and its longest stall while a paste and a file list fail
// every try to open the clipboard. The window is the real one on the offscreen platform, with a
// stand-in clipboard; the files go to the disk that holds the temporary folder.
//
// Run: build/bench/diskwork_bench [megapixels of the picture] [megabytes of the tree]
//                                 [megabytes of the rich text]
#include "clipboard-manager/picturefiles.h"
#include "clipboard-manager/sendtoactions.h"
#include "clipboard-manager/vostrelmain.h"
#include "common/clipfiles.h"
#include "platform/clipboard/fakeclipboard.h"
#include "platform/clock/tickcount.h"
#include "platform/dialogs/dialogs.h"

#include "bench/support/stallmeter.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMenu>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTimer>

#include <cmath>
#include <cstdio>
#include <functional>
#include <optional>

namespace {

void waitUntil(const std::function<bool()>& condition)
{
    while (!condition())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

qint64 timed(const std::function<void()>& work)
{
    QElapsedTimer clock;
    clock.start();
    work();
    return clock.elapsed();
}

QImage noise(int width, int height)
{
    // Noise does not compress: the PNG is about as big as the pixels.
    QImage picture(width, height, QImage::Format_RGB32);
    QRandomGenerator random(7);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<quint32*>(picture.scanLine(y));
        for (int x = 0; x < width; ++x)
            line[x] = 0xFF000000u | (random.generate() & 0xFFFFFF);
    }
    return picture;
}

void writeTree(const QString& root, qint64 megabytes)
{
    const QByteArray block(256 * 1024, 'v');
    for (qint64 i = 0; i < megabytes * 4; ++i) {
        const QString folder = root + QStringLiteral("/part %1/inner").arg(i % 16);
        QDir().mkpath(folder);
        QFile file(folder + QStringLiteral("/file %1.bin").arg(i));
        if (file.open(QIODevice::WriteOnly))
            file.write(block);
    }
}

QAction* target(const TformMain& form, const QString& name)
{
    for (QAction* item : form.findChild<QMenu*>(QStringLiteral("mSendthisClipto"))->actions()) {
        if (item->text() == name)
            return item;
    }
    return nullptr;
}

void report(const char* what, std::optional<qint64> alone, qint64 stall)
{
    const QByteArray aloneText = alone ? QByteArray::number(*alone).rightJustified(7) + " ms" : QByteArray(10, ' ');
    std::printf("%-50s the work alone %s   the window's longest stall %6lld ms\n", what, aloneText.constData(),
                static_cast<long long>(stall));
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication application(argc, argv);
    const double megapixels = argc > 1 ? std::atof(argv[1]) : 12;
    const qint64 treeMegabytes = argc > 2 ? std::atoll(argv[2]) : 200;
    const qint64 richMegabytes = argc > 3 ? std::atoll(argv[3]) : 18;

    QTemporaryDir runtime;
    qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    QTemporaryDir folder;
    const QString data = folder.path() + u'/';
    QFile settings(data + QStringLiteral("Vostrel.ini"));
    settings.open(QIODevice::WriteOnly);
    settings.write("[Options]\nStartHBAutomWithVostrel=0\nFirstTimeStart=0\n[HistoryBrowserOptions]\nAutoCheckVersion=3\n");
    settings.close();
    QFile sendTo(data + QStringLiteral("SendTo.ini"));
    sendTo.open(QIODevice::WriteOnly);
    sendTo.write(("[Picture]\nSendToType=File\nTarget Directory=" + data + "sent picture\nPicture File Format=PNG\n"
                  "[Tree]\nSendToType=File\nTarget Directory=" + data + "sent tree\n"
                  "[Rich]\nSendToType=File\nTarget Directory=" + data + "sent rich\nText File Format=RTF\n"
                  "[Plain]\nSendToType=File\nTarget Directory=" + data + "sent plain\nText File Format=TXT\n")
                     .toUtf8());
    sendTo.close();

    quint32 now = 100000;
    platform::setTickSource([&now] { return now; });
    platform::FakeClipboard clipboard;
    NoBrowserAddresses browsers;
    platform::ScriptedDialogs dialogs;
    TformMain form(clipboard, browsers, data);
    form.CreateForms();
    StallMeter meter;
    const auto settled = [&] { return !form.busyBeside(); };

    const int height = int(std::sqrt(megapixels * 1e6 * 3 / 4));
    const QImage picture = noise(height * 4 / 3, height);
    const QByteArray png = pngFileImage(picture);
    const QString scratch = data + QStringLiteral("scratch/");
    QDir().mkpath(scratch);
    const qint64 writeAlone = timed([&] { ClipFiles::WriteClipFile(scratch, png, [] { return QStringLiteral("alone.png"); }); });
    meter.start();
    now += 1500;
    platform::ClipboardContent content;
    content.image = picture;
    clipboard.setContent(content);
    const QString imageClips = data + QStringLiteral("history/imageclips");
    waitUntil([&] { return !QDir(imageClips).entryList({QStringLiteral("*.png")}, QDir::Files).isEmpty() && settled(); });
    const QString what = QStringLiteral("history write of a %1 x %2 picture (%3 MB)")
                             .arg(picture.width())
                             .arg(picture.height())
                             .arg(double(png.size()) / 1e6, 0, 'f', 1);
    report(qPrintable(what), writeAlone, meter.longest());

    const qint64 encodeAlone = timed([&] { picture.save(scratch + QStringLiteral("alone-sent.png"), "PNG"); });
    meter.start();
    target(form, QStringLiteral("Picture"))->trigger();
    waitUntil(settled);
    report("send-to of that picture as PNG", encodeAlone, meter.longest());

    const QString tree = data + QStringLiteral("tree");
    writeTree(tree, treeMegabytes);
    now += 1500;
    content = {};
    content.files = QStringList{tree};
    clipboard.setContent(content);
    waitUntil([&] { return form.state().ClipType == 1 && settled(); });
    const qint64 copyAlone = timed([&] { CopyFileListInto({tree}, scratch); });
    meter.start();
    target(form, QStringLiteral("Tree"))->trigger();
    waitUntil(settled);
    report(qPrintable(QStringLiteral("send-to copy of a folder tree (%1 MB, %2 files)").arg(treeMegabytes).arg(treeMegabytes * 4)),
           copyAlone, meter.longest());

    // A big rich text: bold, italic and plain runs, many paragraphs.
    QByteArray rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 ";
    const QByteArray paragraph = "{\\b Bold words} and plain words, {\\i some in italics}, more plain text here.\\par\n";
    while (rtf.size() < richMegabytes * 1000000)
        rtf += paragraph;
    rtf += '}';
    now += 1500;
    content = {};
    content.text = QStringLiteral("rich");
    content.richText = rtf;
    clipboard.setContent(content);
    waitUntil([&] { return form.state().ClipType == 2 && !QDir(data + QStringLiteral("history/textclips")).isEmpty() && settled(); });
    for (const char* format : {"Rich", "Plain"}) {
        meter.start();
        target(form, QString::fromLatin1(format))->trigger();
        waitUntil(settled);
        report(qPrintable(QStringLiteral("send-to of a %1 MB rich text as %2").arg(richMegabytes).arg(
                   QLatin1String(format) == QLatin1String("Rich") ? QStringLiteral("RTF") : QStringLiteral("TXT"))),
               std::nullopt, meter.longest());
    }

    // A clipboard that cannot be opened: each try is made at once, none waits.
    meter.start();
    now += 1500;
    clipboard.failNextOpens(5);
    content = {};
    content.text = QStringLiteral("a paste that never gets the clipboard");
    clipboard.setContent(content);
    waitUntil([&] { return !dialogs.shown.isEmpty(); });
    report("a paste failing all its tries", std::nullopt, meter.longest());
    const bool pasteFailureShown = dialogs.shown.size() == 1 && dialogs.shown.first().text == "Clipboard Access Error 2";
    dialogs.shown.clear();

    meter.start();
    now += 1500;
    const int opensBefore = clipboard.openCount();
    clipboard.failNextOpens(10, 1);
    content = {};
    content.files = QStringList{scratch};
    clipboard.setContent(content);
    waitUntil([&] { return clipboard.openCount() - opensBefore == 11 && settled(); });
    report("a file list failing all its tries to read", std::nullopt, meter.longest());

    for (const platform::ScriptedDialogs::Shown& shown : dialogs.shown)
        std::printf("unexpected message: %s\n", qPrintable(shown.text));
    platform::setTickSource({});
    return pasteFailureShown && dialogs.shown.isEmpty() ? 0 : 1;
}
