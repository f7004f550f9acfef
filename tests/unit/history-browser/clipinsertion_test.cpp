// Inserting a chosen clip into the window that was in front: the steps, their waits
// on the event loop, and what happens when that window does not come back.
#include "history-browser/clipinsertion.h"
#include "history-browser/textclipload.h"

#include "common/clipfiles.h"
#include "common/sihworker.h"
#include "platform/clipboard/fakeclipboard.h"
#include "platform/dialogs/dialogs.h"
#include "platform/keyboard/fakekeyboardsink.h"
#include "tests/support/testfiles.h"
#include "tests/unit/keyboard/inputrecords.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace records;
using Outcome = ClipInsertion::Outcome;

// Two distinct window ids. The fake desktop only compares them, so all that matters is that they
// differ from each other and from 0, which one test passes as a window that is not there.
constexpr platform::WindowId Target = 0x400007;
constexpr platform::WindowId Other = 0x600001;

// The windows of a desktop: which one is in front, which ones exist, and after how
// many looks a window that was asked comes forward.
struct FakeDesktop {
    // Starts with Other in front, so an insertion aimed at Target has to ask for it and then wait
    // for it.
    platform::WindowId front = Other;
    QList<platform::WindowId> windows{Target, Other};
    // The number of looks at the front window, after an ask, that still report the old front.
    int looksUntilFront = 0;
    // Every window the insertion asked to bring forward, in order. Tests compare it to check that
    // exactly one ask was made.
    QList<platform::WindowId> asked;

    ClipInsertion::Desktop desktop()
    {
        // The count goes down only after an ask, because the check short-circuits on an empty
        // list. It compares the value before the decrement. With looksUntilFront = 3, the looks
        // see Other, Other, Other, and the fourth sees Target. After that the count is below zero,
        // so a later change of front is not undone.
        return {[this] {
                    if (!asked.isEmpty() && looksUntilFront-- == 0)
                        front = asked.last();
                    return front;
                },
                [this](platform::WindowId window) {
                    // A window missing from the list is refused and is not recorded. Both the
                    // "gone" tests and the id 0 case rely on this.
                    if (!windows.contains(window))
                        return false;
                    asked.append(window);
                    return true;
                }};
    }
};

class InsertingAClip : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(folder.isValid()); }

    // Writes the clip into the temporary folder and returns its path. It uses EXPECT rather than
    // ASSERT so the call can sit inside an expression.
    QString clip(const QString& name, const QByteArray& content)
    {
        const QString path = folder.filePath(name);
        EXPECT_TRUE(writeTestFile(path, content));
        return path;
    }

    // Created on first use, so each call in one test reaches the same insertion. Running(), the
    // second Start in OneAtATime, and the spies all depend on that. The writer tries to open the
    // clipboard five times. The fifth failed open throws the access error, which the
    // locked-clipboard test expects as its dialog text. The marker is set before the content is
    // stored, so a pasted clip carries the Marker format.
    ClipInsertion& insertion()
    {
        if (!insertion_) {
            insertion_ = std::make_unique<ClipInsertion>(desktop.desktop(), [this](platform::ClipboardContent content) {
                for (int attempt = 0; !clipboard.open(); ++attempt) {
                    if (attempt == 4)
                        throw platform::ClipboardAccessError("Clipboard Access Error 3");
                }
                content.marker = true;
                clipboard.setContent(content);
                clipboard.close();
            });
        }
        return *insertion_;
    }

    // Runs the insertion to its end; its outcome.
    std::optional<Outcome> run(const ClipInsertion::Request& request)
    {
        // The spy exists before Start because Finished may already have fired inside Start. That
        // is why the spy is checked for emptiness before waiting.
        QSignalSpy finished(&insertion(), &ClipInsertion::Finished);
        EXPECT_TRUE(insertion().Start(request));
        if (finished.isEmpty() && !finished.wait(5000))
            return std::nullopt;
        // The outcome is the first argument of the first emission. On a timeout, nullopt makes the
        // EXPECT_EQ in the test fail instead of reading an empty spy.
        return finished.first().first().value<Outcome>();
    }

    // Everything the keyboard received.
    TInputArray typed() const
    {
        // Batches are joined in order, so tests compare the keystrokes without depending on how
        // they were split.
        TInputArray records;
        for (const auto& batch : sink.batches)
            records += batch.records;
        return records;
    }

    QTemporaryDir folder;
    FakeDesktop desktop;
    platform::FakeKeyboardSink sink;
    platform::FakeClipboard clipboard;
    platform::ScriptedDialogs dialogs;
    std::unique_ptr<ClipInsertion> insertion_;
};

// What "a\r\n\r\nb  \r\n" is expected to type: A, Return, Home, B. The blank line and the trailing
// spaces produce no keystrokes, and letters go out as upper-case key codes.
const TInputArray TypedAB{down('A'), up('A'), down(platform::VK_RETURN), up(platform::VK_RETURN),
                          down(platform::VK_HOME), up(platform::VK_HOME), down('B'), up('B')};
// The paste chord: Ctrl is held down around the V press.
const TInputArray CtrlV{down(platform::VK_CONTROL), down('V'), up('V'), up(platform::VK_CONTROL)};

TEST_F(InsertingAClip, TypesTheClipOnceItsWindowIsInFrontAgain)
{
    // The insertion must keep looking until the fourth look shows Target. Only then may it type,
    // and it asks exactly once.
    desktop.looksUntilFront = 3;
    const QString path = clip("a.txt", "a\r\n\r\nb  \r\n");
    EXPECT_EQ(run({Target, path, true, false}), Outcome::Inserted);
    EXPECT_EQ(desktop.asked, QList<platform::WindowId>{Target});
    EXPECT_EQ(typed(), TypedAB);
    EXPECT_FALSE(insertion().Running());
}

TEST_F(InsertingAClip, TypesTheClipAsOneLine)
{
    desktop.front = Target;
    // With the fourth request field set, the line break of "a\r\nb" is typed as a space.
    EXPECT_EQ(run({Target, clip("a.txt", "a\r\nb"), true, true}), Outcome::Inserted);
    EXPECT_EQ(typed(), (TInputArray{down('A'), up('A'), down(' '), up(' '), down('B'),
                                    up('B')}));
}

TEST_F(InsertingAClip, WaitsForTheWindowOnTheEventLoop)
{
    // Twenty looks make the wait span several turns of the event loop.
    desktop.looksUntilFront = 20;
    const QString path = clip("a.txt", "a\nb");
    bool loopRan = false;
    // Queued before Start, this timer runs only if the insertion gives control back to the loop.
    // It records whether nothing had been typed by then.
    QTimer::singleShot(0, [&] { loopRan = sink.batches.isEmpty(); });
    ASSERT_TRUE(insertion().Start({Target, path, true, false}));
    EXPECT_TRUE(sink.batches.isEmpty());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !insertion().Running(); }, 3000));
    EXPECT_TRUE(loopRan);
    EXPECT_EQ(typed(), TypedAB);
}

TEST_F(InsertingAClip, TypesALongClipInStepsAndStopsWhenItsWindowLosesTheFront)
{
    desktop.front = Target;
    // Each of the 3000 characters yields a down and an up record, so 6000 in all, and they must
    // arrive in more than one batch.
    const QString path = clip("long.txt", QByteArray(3000, 'a'));
    EXPECT_EQ(run({Target, path, true, false}), Outcome::Inserted);
    ASSERT_GT(sink.batches.size(), 1);
    EXPECT_EQ(typed().size(), 6000);

    sink.batches.clear();
    // The same clip again. This time the front moves away after the first step, and no further
    // batch may follow.
    ASSERT_TRUE(insertion().Start({Target, path, true, false}));
    // The first step went out at once; the user went elsewhere before the next.
    EXPECT_EQ(sink.batches.size(), 1);
    desktop.front = Other;
    QSignalSpy finished(&insertion(), &ClipInsertion::Finished);
    ASSERT_TRUE(finished.wait(3000));
    EXPECT_EQ(finished.first().first().value<Outcome>(), Outcome::NotInFront);
    EXPECT_EQ(sink.batches.size(), 1);
}

TEST_F(InsertingAClip, SendsNothingWhenTheWindowHasGone)
{
    // Target is no longer listed, so the ask fails. This is checked for both typing and pasting,
    // and neither may send keys or put text on the clipboard.
    desktop.windows = {Other};
    for (const bool keystrokes : {true, false}) {
        EXPECT_EQ(run({Target, clip("a.txt", "a"), keystrokes, false}), Outcome::NotInFront);
        EXPECT_TRUE(sink.batches.isEmpty());
        EXPECT_FALSE(clipboard.hasFormat(platform::ClipboardFormat::Text));
    }
    // Window 0 is not in the list either, so it is refused in the same way.
    EXPECT_EQ(run({0, clip("a.txt", "a"), true, false}), Outcome::NotInFront);
    EXPECT_TRUE(sink.batches.isEmpty());
}

TEST_F(InsertingAClip, SendsNothingWhenTheWindowDoesNotComeToTheFront)
{
    // In practice Target never comes forward. The elapsed time shows that the insertion waited the
    // whole FrontWaitMs before giving up.
    desktop.looksUntilFront = 1000000;
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(run({Target, clip("a.txt", "a"), true, false}), Outcome::NotInFront);
    EXPECT_GE(clock.elapsed(), ClipInsertion::FrontWaitMs);
    EXPECT_TRUE(sink.batches.isEmpty());
}

TEST_F(InsertingAClip, PastesWithTheMarkerAndCtrlVAMomentLater)
{
    desktop.front = Target;
    QElapsedTimer clock;
    clock.start();
    // The third field false selects pasting. The clip's "\r\n" appears as "\n" on the clipboard.
    ASSERT_TRUE(insertion().Start({Target, clip("a.txt", "Cap\r\nsecond"), false, false}));
    // On the clipboard at once; Ctrl+V waits while the event loop goes on.
    EXPECT_EQ(clipboard.text(), "Cap\nsecond");
    EXPECT_TRUE(clipboard.hasFormat(platform::ClipboardFormat::Marker));
    EXPECT_TRUE(sink.batches.isEmpty());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !insertion().Running(); }, 3000));
    ASSERT_EQ(sink.batches.size(), 1);
    EXPECT_EQ(sink.batches.first().records, CtrlV);
    // Ctrl+V is sent no earlier than PasteDelayMs after Start.
    EXPECT_GE(clock.elapsed(), ClipInsertion::PasteDelayMs);
}

TEST_F(InsertingAClip, ABigClipIsReadBesideTheWindowAndThenPasted)
{
    desktop.front = Target;
    QByteArray body;
    // The body grows until it exceeds InlineBytes, the point beyond which the load goes to a
    // worker instead of running inside Start.
    while (body.size() <= TextClipLoad::InlineBytes)
        body += "a line of a big clip\r\n";
    QSignalSpy finished(&insertion(), &ClipInsertion::Finished);
    ASSERT_TRUE(insertion().Start({Target, clip("big.txt", ClipFiles::TextClipContent({"c", "d", "p", "a"}, body)),
                                   false, false}));
    EXPECT_TRUE(clipboard.text().isEmpty()) << "read on a worker";
    ASSERT_TRUE(finished.wait(5000));
    EXPECT_EQ(finished.first().first().value<Outcome>(), Outcome::Inserted);
    // The expected clipboard text is the body without its final "\r\n", with each remaining line
    // end as "\n".
    EXPECT_EQ(clipboard.text(), QString::fromLatin1(body.chopped(2)).replace("\r\n", "\n"));
    EXPECT_EQ(typed(), CtrlV);
}

TEST_F(InsertingAClip, PastesARichTextClipAsRichText)
{
    desktop.front = Target;
    // An RTF clip goes onto the clipboard in the rich-text format, and its plain text "bold words"
    // goes alongside.
    EXPECT_EQ(run({Target, clip("r.rtf", "{\\rtf1 {\\b bold} words}"), false, false}), Outcome::Inserted);
    EXPECT_TRUE(clipboard.hasFormat(platform::ClipboardFormat::RichText));
    EXPECT_EQ(clipboard.text(), "bold words");
    EXPECT_EQ(typed(), CtrlV);
}

TEST_F(InsertingAClip, DoesNotPasteWhenTheUserWentElsewhereMeanwhile)
{
    desktop.front = Target;
    ASSERT_TRUE(insertion().Start({Target, clip("a.txt", "a"), false, false}));
    desktop.front = Other;
    // Clearing the asks keeps the fake desktop from bringing Target back on the next look. Other
    // stays in front, and the delayed paste must not be sent.
    desktop.asked.clear();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !insertion().Running(); }, 3000));
    EXPECT_TRUE(sink.batches.isEmpty());
}

TEST_F(InsertingAClip, AClipThatWentIsReportedAndNothingIsSent)
{
    desktop.front = Target;
    for (const bool keystrokes : {true, false}) {
        // A missing clip file ends as Failed with one dialog per run, so the two runs leave two
        // dialogs.
        EXPECT_EQ(run({Target, folder.filePath("gone.txt"), keystrokes, false}), Outcome::Failed);
        EXPECT_TRUE(sink.batches.isEmpty());
    }
    ASSERT_EQ(dialogs.shown.size(), 2);
}

TEST_F(InsertingAClip, ALockedClipboardIsReportedAndNothingPasted)
{
    desktop.front = Target;
    // Five failed opens make the writer throw. Waiting past the paste delay shows that no Ctrl+V
    // follows the error.
    clipboard.failNextOpens(5);
    EXPECT_EQ(run({Target, clip("a.txt", "a"), false, false}), Outcome::Failed);
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown.first().text, "Clipboard Access Error 3");
    QTest::qWait(ClipInsertion::PasteDelayMs + 50);
    EXPECT_TRUE(sink.batches.isEmpty());
}

TEST_F(InsertingAClip, AnEmptyClipInsertsNothingAndLeavesTheClipboard)
{
    desktop.front = Target;
    platform::ClipboardContent before;
    before.text = QStringLiteral("kept");
    // Content already on the clipboard must survive both of the empty clips below.
    clipboard.setContent(before);
    // Blank lines are not typed; a clip without text is not pasted.
    EXPECT_EQ(run({Target, clip("a.txt", " \r\n\t\r\n"), true, false}), Outcome::NothingToInsert);
    EXPECT_EQ(run({Target, clip("b.txt", ClipFiles::TextClipContent({"c", "d", "p", "a"}, "")), false, false}),
              Outcome::NothingToInsert);
    EXPECT_TRUE(sink.batches.isEmpty());
    EXPECT_EQ(clipboard.text(), "kept");
}

TEST_F(InsertingAClip, OneAtATime)
{
    // Five looks keep the first insertion running, so the second Start is refused. Only one copy
    // of the text is typed.
    desktop.looksUntilFront = 5;
    const QString path = clip("a.txt", "a\nb");
    ASSERT_TRUE(insertion().Start({Target, path, true, false}));
    EXPECT_FALSE(insertion().Start({Target, path, true, false}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !insertion().Running(); }, 3000));
    EXPECT_EQ(typed(), TypedAB);
}

}  // namespace
