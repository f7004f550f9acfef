// The responsiveness probe tells a live event loop from a blocked one.
#include "tests/x11/support/responsiveness.h"
#include "tests/x11/support/xserver.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using x11test::ResponsivenessProbe;

// Polls xdotool until a visible window with exactly that caption exists and returns the first id
// it prints, in decimal as the probe takes it; nullopt when waitUntil gives up first.
std::optional<QString> windowNamed(const x11test::XServer& server, const QString& name)
{
    std::optional<QString> found;
    x11test::waitUntil([&] {
        const auto listed = server.run(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                                                  QStringLiteral("--name"), u'^' + name + u'$'});
        if (listed && !listed->trimmed().isEmpty())
            found = listed->trimmed().section(u'\n', 0, 0);
        return found.has_value();
    });
    return found;
}

TEST(ResponsivenessProbe, SeesHowLongABlockedEventLoopLeavesItWaiting)
{
    x11test::XServer server;
    ASSERT_TRUE(server.running());
    x11test::Program program(server, QStringLiteral(STALLING_WINDOW_PATH), {});
    ASSERT_TRUE(program.started());
    const auto window = windowNamed(server, QStringLiteral("Stalling window"));
    ASSERT_TRUE(window.has_value());

    ResponsivenessProbe probe(server, *window);
    ASSERT_TRUE(probe.probing());
    ASSERT_TRUE(x11test::waitUntil([&] { return probe.answers() >= 5; }, 5000));
    // Forgets the gaps of the program's start-up, so the check below sees only an idle window.
    probe.restart();
    ASSERT_TRUE(x11test::waitUntil([&] { return probe.answers() >= 5; }, 5000));
    EXPECT_LT(probe.longestGap(), 300ms) << "an idle window answers at once";

    ASSERT_TRUE(program.write("stall 500\n"));
    // longestGap counts the gap still open, so this is met while the loop is still blocked.
    ASSERT_TRUE(x11test::waitUntil([&] { return probe.longestGap() >= 500ms; }, 5000));
    // The loop runs again: later pings are answered, and the longest wait is the stall's.
    const int answersAfterStall = probe.answers();
    ASSERT_TRUE(x11test::waitUntil([&] { return probe.answers() >= answersAfterStall + 5; }, 5000));
    // The stall plus at most one interval and some scheduling time stays under a second.
    EXPECT_LT(probe.longestGap(), 1000ms);
}

TEST(ResponsivenessProbe, DoesNotProbeAWindowThatCannotAnswer)
{
    x11test::XServer server;
    ASSERT_TRUE(server.running());
    // The root window takes part in no window manager protocol.
    const auto root = server.run(QStringLiteral("xwininfo"), {QStringLiteral("-root")});
    ASSERT_TRUE(root.has_value());
    bool read = false;
    // xwininfo prints the id in hexadecimal; toUInt with base 0 reads the 0x prefix, and
    // QString::number turns it into the decimal the probe parses.
    const QString rootWindow =
        QString::number(root->section(QStringLiteral("Window id: "), 1).section(u' ', 0, 0).toUInt(&read, 0));
    ASSERT_TRUE(read) << root->toStdString();
    EXPECT_FALSE(ResponsivenessProbe::advertisesPing(server, rootWindow));
    // Constructing the probe makes the same check and starts no thread when it fails.
    EXPECT_FALSE(ResponsivenessProbe(server, rootWindow).probing());
    // Nor one that is no window at all.
    EXPECT_FALSE(ResponsivenessProbe(server, QStringLiteral("not a window")).probing());
}

}  // namespace
