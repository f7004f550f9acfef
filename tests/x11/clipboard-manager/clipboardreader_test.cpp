// The clipboard reader against real owners on an X server of the test's own: what a
// read costs, and how it deals with owners that never answer.
#include "platform/clipboard/systemclipboard.h"
#include "platform/clipboard/x11clipboardreader.h"
#include "tests/x11/support/xserver.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QUrl>

#include <gtest/gtest.h>

#include <memory>

using platform::ClipboardSnapshot;
using platform::X11ClipboardReader;

namespace {

class Reader : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.running());
        // The reader opens its own connection to the display it is given.
        qputenv("DISPLAY", server.display().toLatin1());
    }

    void startReader(platform::SelectionRead::Limits limits = {})
    {
        reader = std::make_unique<X11ClipboardReader>(limits);
        ASSERT_TRUE(reader->connected());
        QObject::connect(reader.get(), &X11ClipboardReader::snapshotRead,
                         [this](const ClipboardSnapshot& snapshot) { snapshots.append(snapshot); });
    }

    // Waits for the next snapshot after those already seen.
    std::optional<ClipboardSnapshot> nextSnapshot(int timeoutMs = 10000)
    {
        const qsizetype seen = taken;
        if (!QTest::qWaitFor([&] { return snapshots.size() > seen; }, timeoutMs))
            return std::nullopt;
        return snapshots.value(taken++);
    }

    std::shared_ptr<x11test::Program> own(const QString& program, const QStringList& arguments)
    {
        auto owner = std::make_shared<x11test::Program>(server, program, arguments);
        owners.append(owner);
        return owner;
    }

    // Puts the text on the clipboard through xclip and waits for the reader's snapshot
    // of it.
    std::optional<ClipboardSnapshot> copyAndRead(const QByteArray& text)
    {
        const QString file = folder.filePath(QStringLiteral("copy-%1").arg(owners.size()));
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly) || out.write(text) != text.size())
            return std::nullopt;
        out.close();
        own(QStringLiteral("xclip"), {"-quiet", "-selection", "clipboard", "-t", "UTF8_STRING", "-i", file});
        const QString expected = QString::fromUtf8(text);
        while (auto read = nextSnapshot()) {
            if (read->content.text == expected || read->readFailed)
                return read;
        }
        return std::nullopt;
    }

    bool ownSilently(const QStringList& arguments)
    {
        const auto owner = own(QStringLiteral(SILENTOWNER_PATH), arguments);
        return x11test::waitUntil([&] { return owner->output().contains("ready"); });
    }

    x11test::XServer server;
    QTemporaryDir folder;
    QList<std::shared_ptr<x11test::Program>> owners;
    std::unique_ptr<X11ClipboardReader> reader;
    QList<ClipboardSnapshot> snapshots;
    qsizetype taken = 0;
};

TEST_F(Reader, ASmallTextCostsAHandfulOfRequests)
{
    startReader();
    const auto empty = nextSnapshot();
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->offered.isEmpty());
    EXPECT_EQ(empty->requests, 1);

    // The first read learns the names of the targets; later ones know them.
    for (const char letter : {'k', 'l'}) {
        const QByteArray text(1024, letter);
        const auto read = copyAndRead(text);
        ASSERT_TRUE(read);
        EXPECT_FALSE(read->readFailed);
        std::printf("[ figures ] X requests for a 1 KB text: %d\n", read->requests);
        if (letter == 'l') {
            // The owner, TARGETS and its property, the text and its property.
            EXPECT_EQ(read->requests, 5);
        }
    }
}

TEST_F(Reader, AnOwnerThatNeverAnswersFailsTheReadInTime)
{
    for (const QStringList& silence : {QStringList{"targets"}, QStringList{"data", "UTF8_STRING"}}) {
        ASSERT_TRUE(ownSilently(silence));
        QElapsedTimer timer;
        timer.start();
        startReader({500, qint64(1) << 30});
        const auto read = nextSnapshot();
        ASSERT_TRUE(read);
        EXPECT_TRUE(read->readFailed) << silence.join(' ').toStdString();
        EXPECT_LT(timer.elapsed(), 3000);
        reader.reset();
        snapshots.clear();
        taken = 0;
    }
}

TEST_F(Reader, ANewOwnerEndsAReadThatWaits)
{
    ASSERT_TRUE(ownSilently({"targets"}));
    startReader({60000, qint64(1) << 30});
    QThread::msleep(300);
    const auto read = copyAndRead("the new owner");
    ASSERT_TRUE(read);
    EXPECT_FALSE(read->readFailed);
    EXPECT_EQ(read->content.text, QString("the new owner"));
}

TEST_F(Reader, BigTextsComeInParts)
{
    startReader();
    ASSERT_TRUE(nextSnapshot());
    QByteArray text(8 << 20, 'b');
    for (qsizetype at = 0; at < text.size(); at += 1000)
        text[at] = '\n';
    const auto read = copyAndRead(text);
    ASSERT_TRUE(read);
    EXPECT_FALSE(read->readFailed);
    EXPECT_EQ(read->content.text.value_or(QString()).toLatin1(), text);
}

// The history browser reads the clipboard beside the clipboard manager. xclip sends a
// big text in parts to one of them and drops what the other asks meanwhile: that one
// asks again and gets the text too.
TEST_F(Reader, TwoReadersBothGetABigTextFromAnOwnerThatServesOneAtATime)
{
    startReader();
    ASSERT_TRUE(nextSnapshot());
    X11ClipboardReader beside;
    ASSERT_TRUE(beside.connected());
    QList<ClipboardSnapshot> besideSnapshots;
    QObject::connect(&beside, &X11ClipboardReader::snapshotRead,
                     [&](const ClipboardSnapshot& snapshot) { besideSnapshots.append(snapshot); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return !besideSnapshots.isEmpty(); }, 10000));

    const QByteArray text(3 << 20, 't');
    const auto read = copyAndRead(text);
    ASSERT_TRUE(read);
    EXPECT_FALSE(read->readFailed);
    ASSERT_TRUE(QTest::qWaitFor([&] { return besideSnapshots.size() > 1; }, 10000));
    EXPECT_FALSE(besideSnapshots.last().readFailed);
    EXPECT_EQ(besideSnapshots.last().content.text.value_or(QString()).size(), text.size());
}

// The history browser reads on demand: a change of owner, a big clip included, costs
// it no transfer; the first question after it reads the clipboard once.
TEST_F(Reader, OnDemandAChangeReadsNothingUntilTheContentIsAskedFor)
{
    platform::SystemClipboard clipboard(nullptr, platform::SystemClipboard::Reading::OnDemand);
    ASSERT_TRUE(clipboard.open());
    int changes = 0;
    QObject::connect(&clipboard, &platform::Clipboard::changed, [&] { ++changes; });
    const auto copy = [&](const QByteArray& text) {
        const QString file = folder.filePath(QStringLiteral("copy-%1").arg(owners.size()));
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly) || out.write(text) != text.size())
            return false;
        out.close();
        const int before = changes;
        own(QStringLiteral("xclip"), {"-quiet", "-selection", "clipboard", "-t", "UTF8_STRING", "-i", file});
        return QTest::qWaitFor([&] { return changes > before; }, 10000);
    };
    ASSERT_TRUE(copy(QByteArray(1 << 20, 'a')));
    ASSERT_TRUE(copy(QByteArray(5 << 20, 'b')));
    EXPECT_EQ(clipboard.readsMade(), 0);

    // Availability needs no text; the text is read once, when asked for.
    EXPECT_TRUE(clipboard.hasFormat(platform::ClipboardFormat::Text));
    EXPECT_FALSE(clipboard.hasFormat(platform::ClipboardFormat::FileDrop));
    EXPECT_EQ(clipboard.readsMade(), 1);
    EXPECT_EQ(clipboard.text(), QString(5 << 20, u'b'));
    EXPECT_FALSE(clipboard.readFailed());
    EXPECT_TRUE(clipboard.hasFormat(platform::ClipboardFormat::Text));
    EXPECT_EQ(clipboard.readsMade(), 2);

    ASSERT_TRUE(copy("the next clip"));
    EXPECT_EQ(clipboard.readsMade(), 2);
    EXPECT_EQ(clipboard.text(), QString("the next clip"));
    EXPECT_EQ(clipboard.readsMade(), 3);
}

// A program that ends right after a copy takes the content along. Held, the clipboard
// keeps what was read while its owner ends; the change takes effect, and is
// announced, once the hold ends. Read at every change and on demand alike.
TEST_F(Reader, AHeldClipboardKeepsWhatWasReadWhenItsOwnerEnds)
{
    using Reading = platform::SystemClipboard::Reading;
    for (const Reading reading : {Reading::AtEveryChange, Reading::OnDemand}) {
        const char* const what = reading == Reading::AtEveryChange ? "read at every change" : "read on demand";
        platform::SystemClipboard clipboard(nullptr, reading);
        auto* clipboardReader = clipboard.findChild<X11ClipboardReader*>();
        ASSERT_TRUE(clipboardReader) << what;
        int changes = 0;
        QObject::connect(&clipboard, &platform::Clipboard::changed, [&] { ++changes; });
        // What the reader tells the clipboard of the owner's end.
        int endsSeen = 0;
        QObject::connect(clipboardReader, &X11ClipboardReader::snapshotRead, [&](const ClipboardSnapshot& snapshot) {
            endsSeen += snapshot.offered.isEmpty() && !snapshot.readFailed ? 1 : 0;
        });
        QObject::connect(clipboardReader, &X11ClipboardReader::ownerChanged, [&] { ++endsSeen; });

        const QString text = QStringLiteral("taken along by a program that ends, %1").arg(what);
        const QString file = folder.filePath(QStringLiteral("copy-%1").arg(owners.size()));
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly) && out.write(text.toUtf8()) == text.toUtf8().size());
        out.close();
        const auto owner = own(QStringLiteral("xclip"), {"-quiet", "-selection", "clipboard", "-t", "UTF8_STRING", "-i", file});
        ASSERT_TRUE(QTest::qWaitFor([&] { return clipboard.text() == text; }, 10000)) << what;
        QCoreApplication::processEvents();

        clipboard.hold();
        // Read on demand, the notice of this very owner may come after its content was
        // read, and then calls for a read again: what counts is what the hold read.
        ASSERT_EQ(clipboard.text(), text) << what;
        const int changesBefore = changes;
        const int endsBefore = endsSeen;
        owner->stop();
        ASSERT_TRUE(QTest::qWaitFor([&] { return endsSeen > endsBefore; }, 10000)) << what;
        QCoreApplication::processEvents();
        EXPECT_EQ(clipboard.text(), text) << what;
        EXPECT_EQ(changes, changesBefore) << what;

        clipboard.release();
        EXPECT_TRUE(QTest::qWaitFor([&] { return changes > changesBefore; }, 10000)) << what;
        EXPECT_TRUE(platform::holdsNothing(clipboard)) << what;
        EXPECT_TRUE(clipboard.text().isEmpty()) << what;
    }
}

TEST_F(Reader, AnAvailabilityReadOnDemandTakesNoTextButAFileList)
{
    X11ClipboardReader onDemand({}, nullptr, X11ClipboardReader::Reading::OnDemand);
    ASSERT_TRUE(onDemand.connected());
    const QString file = folder.filePath(QStringLiteral("big"));
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(QByteArray(3 << 20, 'c'));
    out.close();
    own(QStringLiteral("xclip"), {"-quiet", "-selection", "clipboard", "-t", "UTF8_STRING", "-i", file});
    ASSERT_TRUE(x11test::waitUntil([&] { return onDemand.readNow().content.text.has_value(); }));
    const ClipboardSnapshot availability = onDemand.readNow(platform::ReadPlan::Depth::Availability);
    EXPECT_TRUE(availability.offered.contains(platform::ClipboardFormat::Text));
    EXPECT_FALSE(availability.content.text.has_value());

    const QString list = folder.filePath(QStringLiteral("list"));
    QFile uris(list);
    ASSERT_TRUE(uris.open(QIODevice::WriteOnly));
    uris.write(QUrl::fromLocalFile(file).toEncoded() + "\r\n");
    uris.close();
    own(QStringLiteral("xclip"), {"-quiet", "-selection", "clipboard", "-t", "text/uri-list", "-i", list});
    ASSERT_TRUE(x11test::waitUntil([&] {
        return onDemand.readNow(platform::ReadPlan::Depth::Availability).offered.contains(platform::ClipboardFormat::FileDrop);
    }));
    EXPECT_EQ(onDemand.readNow(platform::ReadPlan::Depth::Availability).content.files, QStringList{file});
}

}  // namespace
