// One read of the clipboard selection, driven through a scripted owner: what it asks
// for, how it waits, and what it makes of odd answers.
#include "platform/clipboard/selectionread.h"
#include "platform/clipboard/clipboardformats.h"
#include "tests/support/pngbytes.h"

#include <QImage>

#include <gtest/gtest.h>

#include <deque>

using namespace platform;

namespace {

// Atoms are the positions of their names in a table of the port's own.
class ScriptedPort : public SelectionPort {
public:
    // Each target asked for is recorded in order and counted as one request.
    void convert(const QString& target) override
    {
        asked.append(target);
        ++requests;
    }

    // Answers are handed out in the order the test queued them, and each take also counts as a
    // request; an empty queue yields nullopt.
    std::optional<PropertyValue> takeProperty() override
    {
        ++requests;
        if (properties.empty())
            return std::nullopt;
        PropertyValue value = properties.front();
        properties.pop_front();
        return value;
    }

    // Reads the data as 4-byte atoms in native byte order and ignores a trailing remainder shorter
    // than 4. An atom beyond the table maps to an empty name through value().
    QStringList atomNames(const QByteArray& atoms) override
    {
        QStringList names;
        for (qsizetype at = 0; at + 4 <= atoms.size(); at += 4)
            names.append(table.value(*reinterpret_cast<const quint32*>(atoms.constData() + at)));
        return names;
    }

    int requestCount() const override { return requests; }

    // A name not yet known is appended, so its atom is its index in the table; a repeated name
    // reuses its first index.
    QByteArray atomsOf(const QStringList& names)
    {
        QByteArray atoms;
        for (const QString& name : names) {
            if (!table.contains(name))
                table.append(name);
            const quint32 number = quint32(table.indexOf(name));
            atoms.append(reinterpret_cast<const char*>(&number), 4);
        }
        return atoms;
    }

    // The empty name at index 0 keeps every real name's atom at 1 or above.
    QStringList table{QString()};
    QStringList asked;
    std::deque<PropertyValue> properties;
    int requests = 0;
};

class Read : public ::testing::Test {
protected:
    // The owner offers these targets; the read has started and asked for them.
    void startWithTargets(const QStringList& targets)
    {
        // start has already asked for TARGETS, so the queued list of atoms is its answer, taken on
        // the notification.
        read.start(true, now);
        port.properties.push_back({"ATOM", port.atomsOf(targets)});
        read.selectionNotified(false, now);
    }

    // The owner answers the conversion asked last with the data.
    void answer(const QByteArray& data, const QByteArray& type = "UTF8_STRING")
    {
        port.properties.push_back({type, data});
        read.selectionNotified(false, now);
    }

    ScriptedPort port;
    // Declared after port, so port is constructed first and exists when read is given it. The
    // tests show the first limit as the time allowed for an answer and the second as the most
    // bytes a target may hold.
    SelectionRead read{port, {1000, 1 << 20}};
    qint64 now = 5000;
};

TEST_F(Read, AsksForTargetsThenOnlyForTheTextItTakes)
{
    // Of the text targets offered, only UTF8_STRING is fetched, though STRING and text/html are
    // offered as well.
    startWithTargets({"TARGETS", "TIMESTAMP", "MULTIPLE", "text/html", "UTF8_STRING", "STRING", "Vostrel Message"});
    answer("caf\xC3\xA9");
    ASSERT_TRUE(read.finished());
    EXPECT_EQ(port.asked, (QStringList{"TARGETS", "UTF8_STRING"}));
    // Four requests: asking for TARGETS, taking its answer, asking for UTF8_STRING, taking its
    // answer.
    EXPECT_EQ(port.requests, 4);

    const ClipboardSnapshot snapshot = snapshotOf(read.transfer());
    EXPECT_FALSE(snapshot.readFailed);
    EXPECT_EQ(snapshot.content.text, QString::fromUtf8("caf\xC3\xA9"));
    EXPECT_TRUE(snapshot.content.marker);
    EXPECT_TRUE(snapshot.offered.contains(ClipboardFormat::Text));
    EXPECT_EQ(snapshot.requests, 4);
}

TEST_F(Read, TakesWhatEachKindOfClipNeeds)
{
    const QImage picture(3, 2, QImage::Format_RGB32);
    const struct {
        const char* name;
        QStringList offered;
        QStringList fetched;
    } cases[] = {
        {"rich text: our form, RTF and text", {"text/plain", "text/rtf", "application/rtf", "application/x-vostrel-richtext"},
         {"application/x-vostrel-richtext", "text/rtf", "text/plain"}},
        {"a picture alone: its first raster form and the BMP header", {"image/bmp", "image/png", "image/jpeg"},
         {"image/png", "image/bmp"}},
        {"a picture with text is a text", {"image/png", "STRING"}, {"STRING"}},
        {"a metafile alone: nothing to fetch", {"image/x-emf"}, {}},
        {"files: the list alone", {"text/uri-list", "UTF8_STRING"}, {"text/uri-list"}},
    };
    for (const auto& example : cases) {
        ScriptedPort scripted;
        SelectionRead one(scripted, {1000, 1 << 20});
        one.start(true, now);
        scripted.properties.push_back({"ATOM", scripted.atomsOf(example.offered)});
        one.selectionNotified(false, now);
        // Whatever was asked last is answered under its own name as the type, with a file URI for
        // a list, a PNG for any image target and plain bytes otherwise, until the read ends.
        while (!one.finished()) {
            const QString target = scripted.asked.last();
            QByteArray data = "data";
            if (target == "text/uri-list")
                data = "file:///tmp/a\r\n";
            else if (target.startsWith("image/"))
                data = pngOf(picture);
            scripted.properties.push_back({target.toLatin1(), data});
            one.selectionNotified(false, now);
        }
        // mid(1) drops the TARGETS question that starts every read.
        EXPECT_EQ(scripted.asked.mid(1), example.fetched) << example.name;
    }
}

TEST_F(Read, AListOfWebAddressesIsReadAsText)
{
    startWithTargets({"text/uri-list", "UTF8_STRING"});
    answer("https://example.com/\r\n", "text/uri-list");
    answer("https://example.com/");
    ASSERT_TRUE(read.finished());
    const ClipboardSnapshot snapshot = snapshotOf(read.transfer());
    // A uri list holding web addresses is not offered as a file drop; its text comes from
    // UTF8_STRING.
    EXPECT_FALSE(snapshot.offered.contains(ClipboardFormat::FileDrop));
    EXPECT_EQ(snapshot.content.text, QString("https://example.com/"));
}

TEST_F(Read, AnOwnerThatDoesNotAnswerInTimeFailsTheRead)
{
    // Silent on TARGETS.
    read.start(true, now);
    // Started at 5000 with 1000 allowed: at 5999 it still waits, at 6000 it has failed.
    read.checkDeadline(now + 999);
    EXPECT_FALSE(read.finished());
    read.checkDeadline(now + 1000);
    ASSERT_TRUE(read.finished());
    EXPECT_TRUE(snapshotOf(read.transfer()).readFailed);

    // Answers TARGETS, silent on its text: the deadline counts from the last answer.
    ScriptedPort scripted;
    SelectionRead second(scripted, {1000, 1 << 20});
    second.start(true, now);
    scripted.properties.push_back({"ATOM", scripted.atomsOf({"UTF8_STRING"})});
    // The answer at 5800 restarts the count: at 6500 it still waits, and at 6800 = 5800 + 1000 it
    // fails.
    second.selectionNotified(false, now + 800);
    second.checkDeadline(now + 1500);
    EXPECT_FALSE(second.finished());
    second.checkDeadline(now + 1800);
    EXPECT_TRUE(second.finished());
    EXPECT_TRUE(second.transfer().failed);
}

// Simple owners serve one incremental transfer at a time and drop what another program
// asks meanwhile: a question is asked again after a while, a few times, and the
// deadline still counts from the first asking.
TEST(ReadAskingAgain, AnUnansweredQuestionIsAskedAgainAFewTimesUntilTheDeadline)
{
    ScriptedPort port;
    // Here 3000 is allowed in all, a question is asked again every 500, and at most 2 times. From
    // 5000 the repeats fall at 5500 and 6000; by 7999 no third one has come, so nextCheck moves to
    // the deadline at 8000.
    SelectionRead read(port, {3000, 1 << 20, 500, 2});
    const qint64 now = 5000;
    read.start(true, now);
    EXPECT_EQ(read.nextCheck(), now + 500);
    read.checkDeadline(now + 499);
    EXPECT_EQ(port.asked, QStringList{"TARGETS"});
    read.checkDeadline(now + 500);
    read.checkDeadline(now + 1000);
    read.checkDeadline(now + 2999);
    EXPECT_EQ(port.asked, (QStringList{"TARGETS", "TARGETS", "TARGETS"}));
    EXPECT_EQ(read.nextCheck(), now + 3000);
    EXPECT_FALSE(read.finished());
    read.checkDeadline(now + 3000);
    EXPECT_TRUE(read.transfer().failed);
}

TEST(ReadAskingAgain, AnAnswerAfterAskingAgainIsTakenAndTheNextQuestionStartsAfresh)
{
    ScriptedPort port;
    SelectionRead read(port, {3000, 1 << 20, 500, 2});
    const qint64 now = 5000;
    read.start(true, now);
    read.checkDeadline(now + 500);
    port.properties.push_back({"ATOM", port.atomsOf({"UTF8_STRING"})});
    // The answer at 5700 asks for UTF8_STRING, and its repeats count afresh from there: nextCheck
    // becomes 6200, repeats come at 6200 and 6700, and none at 7200.
    read.selectionNotified(false, now + 700);
    EXPECT_EQ(port.asked, (QStringList{"TARGETS", "TARGETS", "UTF8_STRING"}));
    EXPECT_EQ(read.nextCheck(), now + 1200);
    read.checkDeadline(now + 1200);
    read.checkDeadline(now + 1700);
    read.checkDeadline(now + 2200);
    EXPECT_EQ(port.asked.count("UTF8_STRING"), 3);
    port.properties.push_back({"UTF8_STRING", "late"});
    // The answer at 7500 is still taken, since the deadline counts from the answer at 5700.
    read.selectionNotified(false, now + 2500);
    ASSERT_TRUE(read.finished());
    EXPECT_EQ(snapshotOf(read.transfer()).content.text, QString("late"));
}

TEST_F(Read, IncrementalTransfersAreJoinedAndEachPartRenewsTheDeadline)
{
    startWithTargets({"UTF8_STRING"});
    // An answer of type INCR opens an incremental transfer, whose parts arrive through
    // propertyChanged rather than selectionNotified.
    answer("\x00\x10\x00\x00", "INCR");
    EXPECT_FALSE(read.finished());
    for (const QByteArray part : {"first ", "second ", "third"}) {
        // Parts 900 apart span 2700 in all against a 1000 deadline, so the read only survives
        // because each part renews it.
        now += 900;
        port.properties.push_back({"UTF8_STRING", part});
        read.propertyChanged(now);
        read.checkDeadline(now);
        EXPECT_FALSE(read.finished());
    }
    // An empty part ends the transfer and joins the parts.
    port.properties.push_back({"UTF8_STRING", {}});
    read.propertyChanged(now);
    ASSERT_TRUE(read.finished());
    EXPECT_EQ(snapshotOf(read.transfer()).content.text, QString("first second third"));
    // A transfer under way is never asked for again.
    EXPECT_EQ(port.asked, (QStringList{"TARGETS", "UTF8_STRING"}));
}

TEST_F(Read, OddAnswersOfAnOwner)
{
    // An incremental transfer that stops before its end.
    startWithTargets({"UTF8_STRING"});
    answer({}, "INCR");
    port.properties.push_back({"UTF8_STRING", "half of it"});
    read.propertyChanged(now);
    // After one part, nothing more comes within 1000, so the unfinished transfer fails.
    read.checkDeadline(now + 1000);
    ASSERT_TRUE(read.finished());
    EXPECT_TRUE(read.transfer().failed);

    // More than a target may hold, at once or in parts.
    for (const bool incremental : {false, true}) {
        ScriptedPort scripted;
        // With at most 100 bytes, 101 at once is too much, and in parts 60 + 60 = 120 already
        // exceeds it at the second part, which ends the loop.
        SelectionRead huge(scripted, {1000, 100});
        huge.start(true, now);
        scripted.properties.push_back({"ATOM", scripted.atomsOf({"UTF8_STRING"})});
        huge.selectionNotified(false, now);
        if (incremental) {
            scripted.properties.push_back({"INCR", {}});
            huge.selectionNotified(false, now);
            for (int part = 0; part < 3 && !huge.finished(); ++part) {
                scripted.properties.push_back({"UTF8_STRING", QByteArray(60, 'x')});
                huge.propertyChanged(now);
            }
        } else {
            scripted.properties.push_back({"UTF8_STRING", QByteArray(101, 'x')});
            huge.selectionNotified(false, now);
        }
        ASSERT_TRUE(huge.finished()) << incremental;
        EXPECT_TRUE(huge.transfer().failed) << incremental;
    }
}

TEST_F(Read, EmptyClipboards)
{
    // No owner: nothing is asked.
    read.start(false, now);
    ASSERT_TRUE(read.finished());
    EXPECT_TRUE(port.asked.isEmpty());
    ClipboardSnapshot snapshot = snapshotOf(read.transfer());
    EXPECT_FALSE(snapshot.readFailed);
    EXPECT_TRUE(snapshot.offered.isEmpty());

    // An owner that refuses TARGETS, offers none, or refuses its only text.
    for (const int variant : {0, 1, 2}) {
        ScriptedPort scripted;
        SelectionRead one(scripted, {1000, 1 << 20});
        one.start(true, now);
        if (variant == 0) {
            // A notification with true stands for a refusal; none of these three cases counts as a
            // failed read.
            one.selectionNotified(true, now);
        } else if (variant == 1) {
            scripted.properties.push_back({"ATOM", {}});
            one.selectionNotified(false, now);
        } else {
            scripted.properties.push_back({"ATOM", scripted.atomsOf({"UTF8_STRING"})});
            one.selectionNotified(false, now);
            one.selectionNotified(true, now);
        }
        ASSERT_TRUE(one.finished()) << variant;
        snapshot = snapshotOf(one.transfer());
        EXPECT_FALSE(snapshot.readFailed) << variant;
        EXPECT_TRUE(snapshot.content.text.value_or(QString()).isEmpty()) << variant;
    }
}

TEST_F(Read, APictureThatCannotBeDecodedSaysWhy)
{
    startWithTargets({"image/png"});
    // The PNG signature followed by bytes cut short: the picture is offered, but not decoded, and
    // the reason is kept.
    answer("\x89PNG\r\n\x1A\n truncated", "image/png");
    ASSERT_TRUE(read.finished());
    const ClipboardSnapshot snapshot = snapshotOf(read.transfer());
    EXPECT_TRUE(snapshot.offered.contains(ClipboardFormat::Bitmap));
    EXPECT_FALSE(snapshot.content.image.has_value());
    EXPECT_FALSE(snapshot.pictureProblem.isEmpty());
}

// Password managers mark a password on the clipboard as a secret. A clipboard history
// asks for the mark first and then asks for nothing of a secret; a paste takes it as
// any other clip.
TEST(ReadSecrets, AHistoryLeavesASecretUnreadAndAPasteReadsIt)
{
    const QString hint = QString::fromLatin1(secretHintTarget);
    const struct {
        const char* name;
        ReadPlan::Secrets secrets;
        QByteArray mark;
        QStringList asked;
        bool secret;
    } cases[] = {
        {"a history and a secret", ReadPlan::Secrets::LeftUnread, "secret", {"TARGETS", hint}, true},
        {"a history and a mark that is no secret", ReadPlan::Secrets::LeftUnread, "public", {"TARGETS", hint, "UTF8_STRING"},
         false},
        {"a history and an empty mark", ReadPlan::Secrets::LeftUnread, "", {"TARGETS", hint, "UTF8_STRING"}, false},
        {"a paste and a secret", ReadPlan::Secrets::Read, "secret", {"TARGETS", "UTF8_STRING"}, false},
    };
    for (const auto& example : cases) {
        ScriptedPort port;
        // LeftUnread asks for the mark before any content; with Read the mark is never asked for.
        SelectionRead read(port, {1000, 1 << 20}, ReadPlan::Depth::Content, example.secrets);
        read.start(true, 5000);
        port.properties.push_back({"ATOM", port.atomsOf({"TARGETS", "UTF8_STRING", hint})});
        read.selectionNotified(false, 5000);
        while (!read.finished()) {
            const QString target = port.asked.last();
            // The mark target is answered with the case's mark, every other target with the same
            // text.
            port.properties.push_back({target.toLatin1(), target == hint ? example.mark : QByteArray("hunter2")});
            read.selectionNotified(false, 5000);
        }
        EXPECT_EQ(port.asked, example.asked) << example.name;
        const ClipboardSnapshot snapshot = snapshotOf(read.transfer());
        EXPECT_EQ(snapshot.markedSecret, example.secret) << example.name;
        EXPECT_FALSE(snapshot.readFailed) << example.name;
        if (example.secret) {
            EXPECT_FALSE(snapshot.content.text.has_value()) << example.name;
            // A secret left unread offers no formats at all.
            EXPECT_TRUE(snapshot.offered.isEmpty()) << example.name;
        } else {
            EXPECT_EQ(snapshot.content.text, QString("hunter2")) << example.name;
        }
    }
}

TEST(ReadSecrets, AnOwnerThatDoesNotAnswerTheMarkHasMarkedNothing)
{
    const QString hint = QString::fromLatin1(secretHintTarget);
    for (const bool refuses : {true, false}) {
        ScriptedPort port;
        // A 1000 deadline, with repeats every 500, at most 2 times.
        SelectionRead read(port, {1000, 1 << 20, 500, 2}, ReadPlan::Depth::Content, ReadPlan::Secrets::LeftUnread);
        const qint64 now = 5000;
        read.start(true, now);
        port.properties.push_back({"ATOM", port.atomsOf({hint, "UTF8_STRING"})});
        read.selectionNotified(false, now);
        if (refuses) {
            read.selectionNotified(true, now);
        } else {
            // Asked again as every question is, then given up within the time of any answer.
            read.checkDeadline(now + 500);
            read.checkDeadline(now + 999);
            // By 999 the mark has been asked for twice, the first time and once again at 500.
            EXPECT_EQ(port.asked, (QStringList{"TARGETS", hint, hint}));
            // At 1000 the mark is given up on, but the read goes on to the text instead of
            // failing.
            read.checkDeadline(now + 1000);
        }
        EXPECT_FALSE(read.finished()) << refuses;
        EXPECT_EQ(port.asked.last(), "UTF8_STRING") << refuses;
        port.properties.push_back({"UTF8_STRING", "words"});
        read.selectionNotified(false, now + 1100);
        ASSERT_TRUE(read.finished()) << refuses;
        const ClipboardSnapshot snapshot = snapshotOf(read.transfer());
        EXPECT_FALSE(snapshot.readFailed) << refuses;
        EXPECT_FALSE(snapshot.markedSecret) << refuses;
        EXPECT_EQ(snapshot.content.text, QString("words")) << refuses;
    }
}

TEST(ReadTargets, TextTargetsAreDecodedAsTheyAreDefined)
{
    // STRING is Latin-1, so the byte E9 becomes é, whose UTF-8 bytes are C3 A9; the other two
    // targets are read as UTF-8.
    EXPECT_EQ(textOfTarget("STRING", "caf\xE9"), QString::fromUtf8("caf\xC3\xA9"));
    EXPECT_EQ(textOfTarget("UTF8_STRING", "caf\xC3\xA9"), QString::fromUtf8("caf\xC3\xA9"));
    EXPECT_EQ(textOfTarget("text/plain;charset=utf-8", "caf\xC3\xA9"), QString::fromUtf8("caf\xC3\xA9"));
}

}  // namespace
