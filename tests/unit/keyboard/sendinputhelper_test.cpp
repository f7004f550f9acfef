/*
 * Drives TSendInputHelper against a FakeKeyboardSink, which supplies the keyboard layout and key
 * states and records each batch it is sent. RecordBuilding compares what the static Get functions
 * and the Add queue produce with expected lists and never sends anything. Sending checks how Flush
 * splits the queue into batches at pauses and brackets it with Caps Lock presses. Each test gets a
 * fresh sink and helper from its fixture, so layout and state changes don't carry over between
 * tests.
 */
#include "common/sendinputhelper.h"
#include "platform/keyboard/fakekeyboardsink.h"
#include "tests/unit/keyboard/inputrecords.h"

#include <gtest/gtest.h>

#include <functional>

using namespace records;
using platform::FakeKeyboardSink;
using platform::InputRecord;

namespace {

struct BuildCase {
    const char* name;
    // Receives the fixture's sink so that a case can change its layout before building.
    std::function<TInputArray(FakeKeyboardSink&)> build;
    TInputArray expected;
};

void PrintTo(const BuildCase& testCase, std::ostream* out)
{
    *out << testCase.name;
}

class RecordBuilding : public testing::TestWithParam<BuildCase> {
protected:
    FakeKeyboardSink sink;
};

TEST_P(RecordBuilding, BuildsTheRecordsInOrder)
{
    EXPECT_EQ(GetParam().build(sink), GetParam().expected);
}

// Fills a fresh helper through its Add functions and returns the queue unflushed, so these cases
// send nothing to the sink.
TInputArray queued(const std::function<void(TSendInputHelper&)>& fill)
{
    TSendInputHelper helper;
    fill(helper);
    return helper.GetInputArray();
}

// With the sink's default layout each key is pressed and released inside its own modifier presses.
// For example, "Ab" wraps only the A in Shift, since the capital needs Shift and the lower-case b
// doesn't.
const BuildCase buildCases[] = {
    {"TextOnUsLayout", [](auto&) { return TSendInputHelper::GetText(QStringLiteral("Ab"), false); },
     {down(shift), down('A'), up('A'), up(shift), down('B'), up('B')}},
    {"NonAsciiCharacterAsUnicode", [](auto&) { return TSendInputHelper::GetChar(u'\u00E9', true, true); },
     {unicodeDown(0xE9), unicodeUp(0xE9)}},
    {"DeleteCharacterAsUnicode", [](auto&) { return TSendInputHelper::GetChar(127, true, true); },
     {unicodeDown(127), unicodeUp(127)}},
    {"ZeroCharacterAsUnicode", [](auto&) { return TSendInputHelper::GetChar(0, true, true); },
     {unicodeDown(0), unicodeUp(0)}},
    {"ControlCharacterThroughItsKey", [](auto&) { return TSendInputHelper::GetText(QStringLiteral("\r"), false); },
     {down(enter), up(enter)}},
    {"CharacterWithoutKeyAsUnicode", [](auto&) { return TSendInputHelper::GetChar(0x01, true, true); },
     {unicodeDown(0x01), unicodeUp(0x01)}},
    {"CharacterNeedingAltGrAsUnicode",
     [](FakeKeyboardSink& sink) {
         // A layout entry that needs Ctrl and Alt together is sent as a Unicode character rather
         // than as keys.
         sink.layout.insert(u'@', platform::KeyScanCtrl | platform::KeyScanAlt | 'Q');
         return TSendInputHelper::GetChar(u'@', true, true);
     },
     {unicodeDown(u'@'), unicodeUp(u'@')}},
    {"CharacterNeedingCtrl",
     [](FakeKeyboardSink& sink) {
         // Ctrl alone is acceptable, so the character goes out as Ctrl+A.
         sink.layout.insert(0x01, platform::KeyScanCtrl | 'A');
         return TSendInputHelper::GetChar(0x01, true, true);
     },
     {down(ctrl), down('A'), up('A'), up(ctrl)}},
    {"UnknownLookupBitsIgnored",
     [](FakeKeyboardSink& sink) {
         // The unknown bit 0x0800 in the lookup result doesn't stop the key from being used.
         sink.layout.insert(u'q', 0x0800 | 'Q');
         return TSendInputHelper::GetChar(u'q', true, true);
     },
     {down('Q'), up('Q')}},
    {"SurrogatePairAsTwoUnicodeCharacters",
     [](auto&) { return TSendInputHelper::GetText(QString::fromUtf8("\xF0\x9F\x98\x80"), false); },
     {unicodeDown(0xD83D), unicodeUp(0xD83D), unicodeDown(0xDE00), unicodeUp(0xDE00)}},
    {"ReleaseOnlyWithoutModifiers", [](auto&) { return TSendInputHelper::GetChar(u'A', false, true); },
     {up('A')}},
    {"PressOnlyKeepsModifierBracket", [](auto&) { return TSendInputHelper::GetChar(u'A', true, false); },
     {down(shift), down('A'), up(shift)}},
    {"NeitherPressNorRelease",
     [](auto&) {
         // With neither press nor release requested, every builder returns an empty array,
         // modifiers included.
         return TSendInputHelper::GetChar(u'A', false, false) + TSendInputHelper::GetChar(u'\u00E9', false, false)
                + TSendInputHelper::GetVirtualKey('A', false, false)
                + TSendInputHelper::GetShift(TSIHShift::Ctrl | TSIHShift::Win, false, false);
     },
     {}},
    {"ModifiersInFixedOrderReleasesNotReversed",
     [](auto&) { return TSendInputHelper::GetShift(TSIHShift::Ctrl | TSIHShift::Shift, true, true); },
     {down(shift), up(shift), down(ctrl), up(ctrl)}},
    {"EveryModifierPressedThenReleased",
     [](auto&) {
         // Presses and releases both go Shift, Ctrl, Alt, Win; the releases are not in reverse
         // order.
         const TSIHShiftState all = TSIHShift::Win | TSIHShift::Alt | TSIHShift::Ctrl | TSIHShift::Shift;
         return TSendInputHelper::GetShift(all, true, false) + TSendInputHelper::GetShift(all, false, true);
     },
     {down(shift), down(ctrl), down(alt), down(win), up(shift), up(ctrl), up(alt), up(win)}},
    {"ShortcutWithCharacterNeedingShift",
     [](auto&) { return TSendInputHelper::GetShortCut(TSIHShift::Ctrl, u'V'); },
     {down(ctrl), down(shift), down('V'), up('V'), up(shift), up(ctrl)}},
    {"ShortcutWithVirtualKey",
     [](auto&) { return TSendInputHelper::GetShortCut(TSIHShift::Ctrl, platform::VK_ADD); },
     {down(ctrl), down(platform::VK_ADD), up(platform::VK_ADD), up(ctrl)}},
    {"KeyboardInputExactly",
     [](auto&) { return TInputArray{TSendInputHelper::GetKeyboardInput(0x41, 0x1E, 0x8, 1234)}; },
     {[] {
         // GetKeyboardInput copies its four arguments into virtualKey, scanCode, flags and time,
         // in that order.
         InputRecord record;
         record.virtualKey = 0x41;
         record.scanCode = 0x1E;
         record.flags = 0x8;
         record.time = 1234;
         return record;
     }()}},
    {"EmptyTextWithReturnAddsNothing", [](auto&) { return queued([](auto& h) { h.AddText({}, true); }); }, {}},
    {"TextWithReturn", [](auto&) { return queued([](auto& h) { h.AddText(QStringLiteral("x"), true); }); },
     {down('X'), up('X'), down(enter), up(enter)}},
    {"QueueKeepsOrderAndPauses",
     [](auto&) {
         // The queue keeps call order and a delay becomes a pause record in place. A release-only
         // non-ASCII character yields just its Unicode up, and the lower-case f needs no Shift
         // inside Alt.
         return queued([](TSendInputHelper& h) {
             h.AddVirtualKey('A', true, false);
             h.AddDelay(100);
             h.AddShortCut(TSIHShift::Alt, u'f');
             h.AddChar(u'\u00E9', false, true);
         });
     },
     {down('A'), pause(100), down(alt), down('F'), up('F'), up(alt), unicodeUp(0xE9)}},
};

// Each case's name becomes the test name, so names must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, RecordBuilding, testing::ValuesIn(buildCases),
                         [](const auto& info) { return std::string(info.param.name); });

class Sending : public testing::Test {
protected:
    // Records of the n-th batch the sink received, counted from zero.
    TInputArray sent(int batch) const { return sink.batches.at(batch).records; }

    FakeKeyboardSink sink;
    TSendInputHelper helper;
};

TEST_F(Sending, CapsLockOnAndEmptyQueueTogglesItOffAndOnAgain)
{
    // With Caps Lock toggled, even an empty flush sends one batch that presses and releases it
    // twice, and the fake's state ends toggled as it began.
    sink.keyStates[capsLock] = platform::KeyStateToggled;
    helper.Flush();
    ASSERT_EQ(sink.batches.size(), 1);
    EXPECT_EQ(sent(0), (TInputArray{down(capsLock), up(capsLock), down(capsLock), up(capsLock)}));
    EXPECT_EQ(sink.keyState(capsLock), platform::KeyStateToggled);
}

TEST_F(Sending, CapsLockOnBracketsTheWholeQueue)
{
    sink.keyStates[capsLock] = platform::KeyStateToggled;
    helper.AddText(QStringLiteral("a"), false);
    // Even a zero delay splits the queue. The Caps Lock press and release opens the first batch
    // and closes the last, with none between batches.
    helper.AddDelay(0);
    helper.AddText(QStringLiteral("b"), false);
    helper.Flush();
    ASSERT_EQ(sink.batches.size(), 2);
    EXPECT_EQ(sent(0), (TInputArray{down(capsLock), up(capsLock), down('A'), up('A')}));
    EXPECT_EQ(sent(1), (TInputArray{down('B'), up('B'), down(capsLock), up(capsLock)}));
}

TEST_F(Sending, CapsLockOffOrHeldDownIsLeftAlone)
{
    // None of these three states gets the Caps Lock bracket, including held down with the low bit
    // also set.
    for (const quint16 state : {quint16(0), platform::KeyStateDown, quint16(platform::KeyStateDown | 1)}) {
        sink.keyStates[capsLock] = state;
        // The helper is reused across iterations; Flush empties its queue, but the sink's batches
        // must be cleared by hand.
        sink.batches.clear();
        helper.AddChar(u'a', true, true);
        helper.Flush();
        ASSERT_EQ(sink.batches.size(), 1);
        EXPECT_EQ(sent(0), (TInputArray{down('A'), up('A')})) << "key state " << state;
    }
}

TEST_F(Sending, PauseSplitsTheQueueIntoBatchesThatFarApart)
{
    helper.AddText(QStringLiteral("a"), false);
    helper.AddDelay(100);
    helper.AddText(QStringLiteral("b"), false);
    helper.Flush();
    ASSERT_EQ(sink.batches.size(), 2);
    EXPECT_EQ(sent(0), (TInputArray{down('A'), up('A')}));
    EXPECT_EQ(sent(1), (TInputArray{down('B'), up('B')}));
    // For a 100 ms pause, the second batch must leave at least 99 ms after the first.
    EXPECT_GE(sink.batches[1].sentAtMs - sink.batches[0].sentAtMs, 99);
}

TEST_F(Sending, PauseAtTheFrontSendsAnEmptyBatchFirst)
{
    // A pause at the front still flushes the empty part before it as its own batch.
    helper.AddDelay(1);
    helper.AddVirtualKey(enter, true, true);
    helper.Flush();
    ASSERT_EQ(sink.batches.size(), 2);
    EXPECT_TRUE(sent(0).isEmpty());
    EXPECT_EQ(sent(1), (TInputArray{down(enter), up(enter)}));
}

TEST_F(Sending, FlushEmptiesTheQueue)
{
    helper.AddText(QStringLiteral("ab"), true);
    helper.Flush();
    EXPECT_TRUE(helper.GetInputArray().isEmpty());
    // A flush of an empty queue still sends a batch, just an empty one.
    helper.Flush();
    ASSERT_EQ(sink.batches.size(), 2);
    EXPECT_TRUE(sent(1).isEmpty());
}

TEST_F(Sending, KeyIsPressedOnlyWhileDown)
{
    sink.keyStates['A'] = platform::KeyStateDown;
    sink.keyStates[capsLock] = platform::KeyStateToggled;
    // The static query reads the fixture sink's states. Only a key marked down counts as pressed;
    // a toggled Caps Lock and an unset key do not.
    EXPECT_TRUE(TSendInputHelper::IsVirtualKeyPressed('A'));
    EXPECT_FALSE(TSendInputHelper::IsVirtualKeyPressed(capsLock));
    EXPECT_FALSE(TSendInputHelper::IsVirtualKeyPressed('B'));
}

}  // namespace
