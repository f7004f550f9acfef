/*
 * Checks SendShortCut and SendShortCutVK, which send whatever GlobalInputHelper already holds
 * together with the shortcut in a single batch and leave the queue empty. Kinds 1, 2 and 3 wrap
 * the key in Shift, Ctrl and Alt; kinds 4 and 0 add nothing, so only the queued records go out.
 */
#include "common/sihworker.h"
#include "platform/keyboard/fakekeyboardsink.h"
#include "tests/unit/keyboard/inputrecords.h"

#include <gtest/gtest.h>

using namespace records;

namespace {

struct ShortcutCase {
    int kind;
    TInputArray expected;  // what one flush sends after "x" was queued
};

void PrintTo(const ShortcutCase& testCase, std::ostream* out)
{
    *out << "kind " << testCase.kind;
}

class ShortcutKinds : public testing::TestWithParam<ShortcutCase> {
protected:
    platform::FakeKeyboardSink sink;
};

TEST_P(ShortcutKinds, SendsWhatWasQueuedAndTheShortcutAtOnce)
{
    GlobalInputHelper.AddChar(u'x', true, true);
    // The queued x and the shortcut must arrive in the same batch, x first.
    SendShortCut(GetParam().kind, u'v');
    ASSERT_EQ(sink.batches.size(), 1);
    EXPECT_EQ(sink.batches[0].records, GetParam().expected);
    EXPECT_TRUE(GlobalInputHelper.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, ShortcutKinds,
    testing::Values(ShortcutCase{1, {down('X'), up('X'), down(shift), down('V'), up('V'), up(shift)}},
                    ShortcutCase{2, {down('X'), up('X'), down(ctrl), down('V'), up('V'), up(ctrl)}},
                    ShortcutCase{3, {down('X'), up('X'), down(alt), down('V'), up('V'), up(alt)}},
                    ShortcutCase{4, {down('X'), up('X')}}, ShortcutCase{0, {down('X'), up('X')}}));

TEST(ShortcutWithVirtualKey, CtrlAndKeypadPlus)
{
    platform::FakeKeyboardSink sink;
    SendShortCutVK(2, platform::VK_ADD);
    // Kind 4 with an empty queue still sends a batch, an empty one.
    SendShortCutVK(4, platform::VK_ADD);
    ASSERT_EQ(sink.batches.size(), 2);
    EXPECT_EQ(sink.batches[0].records,
              (TInputArray{down(ctrl), down(platform::VK_ADD), up(platform::VK_ADD), up(ctrl)}));
    EXPECT_TRUE(sink.batches[1].records.isEmpty());
}

}  // namespace
