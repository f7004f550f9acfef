/*
 * Checks how VostrelOptions reads its settings from INI text, together with the free functions
 * that schedule the version check, count calendar days and derive the transparency state. Each
 * options test parses a literal INI string through the local read helper, so the INI parser and
 * the options reader are tested together. A table of keys drives one loop that checks each key's
 * spelling, section and default. The remaining tests cover garbled values, the low-byte alpha, the
 * schedule rules for each version, day counting in a daylight-saving zone, and the clamped
 * transparency steps.
 */
#include "clipboard-manager/options.h"

#include "platform/clock/dosdatetime.h"
#include "platform/ini/inidocument.h"

#include <gtest/gtest.h>

#include <ctime>

namespace {

// Parses the INI text and reads options from the parsed document in one step, so a test can state
// its settings as a single string literal.
VostrelOptions read(const char* ini)
{
    return VostrelOptions::read(platform::IniDocument::parse(ini));
}

// Every key by its name in the settings file, with its default and a value that is
// not the default, so that a misspelt key shows.
struct KeyCase {
    const char* section;
    const char* key;
    const char* defaultValue;
    const char* otherValue;
    // Turns the option's field back into the text the INI would hold. Booleans, numbers and
    // strings can then all be compared with defaultValue and otherValue as strings. The
    // captureless lambdas in the table convert to this function pointer.
    QString (*value)(const VostrelOptions&);
};

// Writes booleans the way the settings file stores them, so that a flag compares equal to its "1"
// or "0" in the table.
QString flag(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

// Each otherValue differs from its default. If a key were misspelt, the filled INI would still
// read back the default, and the second comparison would fail. FeedBackSoundDeviceName is the one
// key whose default is an empty string.
const KeyCase keyCases[] = {
    {"Options", "AlwaysOnTop", "1", "0", [](const VostrelOptions& o) { return flag(o.AlwaysOnTop); }},
    {"Options", "ScaleDownPicture", "1", "0", [](const VostrelOptions& o) { return flag(o.ScaleDownPicture); }},
    {"Options", "FeedbackBalloonHint", "1", "0", [](const VostrelOptions& o) { return flag(o.FeedbackBalloonHint); }},
    {"Options", "FilesViewStyle", "vsThumbnails", "vsReport", [](const VostrelOptions& o) { return o.FilesViewStyle; }},
    {"Options", "StartHBAutomWithVostrel", "1", "0", [](const VostrelOptions& o) { return flag(o.StartHBAutomWithVostrel); }},
    {"Options", "SaveClipboardHistoryForText", "1", "0",
     [](const VostrelOptions& o) { return flag(o.SaveClipboardHistoryForText); }},
    {"Options", "SaveClipboardHistoryForImages", "1", "0",
     [](const VostrelOptions& o) { return flag(o.SaveClipboardHistoryForImages); }},
    {"Options", "SaveClipboardHistoryForFiles", "1", "0",
     [](const VostrelOptions& o) { return flag(o.SaveClipboardHistoryForFiles); }},
    {"Options", "TransparentWindow", "0", "1", [](const VostrelOptions& o) { return flag(o.TransparentWindow); }},
    {"Options", "AlphaBlendValue", "180", "77", [](const VostrelOptions& o) { return QString::number(o.AlphaBlendValue); }},
    {"Options", "UseAlphaBlendTransparency", "1", "0",
     [](const VostrelOptions& o) { return flag(o.UseAlphaBlendTransparency); }},
    {"Options", "FeedBackSoundDeviceName", "", "*** Sound Off ***",
     [](const VostrelOptions& o) { return o.FeedBackSoundDeviceName; }},
    {"Options", "ShowVostrelFrame", "1", "0", [](const VostrelOptions& o) { return flag(o.ShowVostrelFrame); }},
    {"Options", "FirstTimeStart", "1", "0", [](const VostrelOptions& o) { return flag(o.FirstTimeStart); }},
    {"HistoryBrowserOptions", "AutoCheckLastDate", "-1", "1234567",
     [](const VostrelOptions& o) { return QString::number(o.AutoCheckLastDate); }},
    {"HistoryBrowserOptions", "AutoCheckVDays", "2", "9", [](const VostrelOptions& o) { return QString::number(o.AutoCheckVDays); }},
    {"HistoryBrowserOptions", "AutoCheckVersion", "1", "3",
     [](const VostrelOptions& o) { return QString::number(o.AutoCheckVersion); }},
};

TEST(VostrelOptions, EveryKeyByItsNameFromAnEmptyAndAFilledIni)
{
    // Reading an empty document gives the values that every key falls back to when it is absent.
    const VostrelOptions defaults = read("");
    QByteArray filled;
    for (const char* section : {"Options", "HistoryBrowserOptions"}) {
        filled += QByteArray("[") + section + "]\n";
        for (const KeyCase& c : keyCases) {
            // Writes only the keys of the current section under its header, so a key placed in the
            // wrong section of the table reads back its default and fails.
            if (QByteArray(c.section) == section)
                filled += QByteArray(c.key) + '=' + c.otherValue + '\n';
        }
    }
    const VostrelOptions written = read(filled.constData());
    for (const KeyCase& c : keyCases) {
        // Streaming the key names the failing entry, because the loop runs every key inside one
        // test.
        EXPECT_EQ(c.value(defaults), QString::fromUtf8(c.defaultValue)) << c.key;
        EXPECT_EQ(c.value(written), QString::fromUtf8(c.otherValue)) << c.key;
    }
}

TEST(VostrelOptions, GarbledValuesGiveDefaults)
{
    // Each malformed value must fall back to its default, and a line of control bytes without "="
    // must not stop the parser from reaching the second section.
    const VostrelOptions options = read("[Options]\nAlwaysOnTop=yes\nAlphaBlendValue=x\nTransparentWindow=\n"
                                        "FirstTimeStart=0\nScaleDownPicture=7\n\x01\x02junk\n[HistoryBrowserOptions]\n"
                                        "AutoCheckVersion=abc\n");
    EXPECT_TRUE(options.AlwaysOnTop);
    EXPECT_EQ(options.alpha(), 180);
    EXPECT_FALSE(options.TransparentWindow);
    EXPECT_FALSE(options.FirstTimeStart);
    // ScaleDownPicture=7 gives true, which is also its default, so this does not tell a rejected
    // value apart from a nonzero one.
    EXPECT_TRUE(options.ScaleDownPicture);
    EXPECT_EQ(options.AutoCheckVersion, 1);
}

TEST(VostrelOptions, AlphaIsTheLowEightBits)
{
    // alpha() keeps the low byte of AlphaBlendValue: 300 is 256 + 44, giving 44, and -1 is all
    // ones, giving 255.
    EXPECT_EQ(read("[Options]\nAlphaBlendValue=300\n").alpha(), 44);
    EXPECT_EQ(read("[Options]\nAlphaBlendValue=-1\n").alpha(), 255);
}

struct ScheduleCase {
    const char* name;
    int version;
    int days;
    int daysSinceLastCheck;  // -1: never checked
    bool due;
};

// Lets gtest print a parameter by its name instead of dumping the struct's bytes.
void PrintTo(const ScheduleCase& c, std::ostream* out)
{
    *out << c.name;
}

class ScheduleTest : public ::testing::TestWithParam<ScheduleCase> {};

TEST_P(ScheduleTest, DecidesWhetherTheCheckIsDue)
{
    const ScheduleCase& c = GetParam();
    // A fixed "now" keeps the results independent of the day the test runs.
    const QDateTime now(QDate(2026, 12, 12), QTime(12, 0, 0), Qt::LocalTime);
    // -1 stands for "never checked". Otherwise the last check is encoded as a DOS date and time
    // the given number of days before now.
    const int lastDate = c.daysSinceLastCheck < 0 ? -1 : platform::dosDateTimeFromLocal(now.addDays(-c.daysSinceLastCheck));
    EXPECT_EQ(ScheduleVersionCheck(c.version, c.days, lastDate, true, now), c.due);
}

// Version 1 is due at each start. Version 2 is due after the given number of days, when never
// checked, or when the day count is zero. Version 3 is never due. The values 0 and 7 behave like
// version 1. The last argument names each instance after its case.
INSTANTIATE_TEST_SUITE_P(
    Table, ScheduleTest,
    ::testing::Values(ScheduleCase{"every_start", 1, 2, 0, true},
                      ScheduleCase{"one_day_of_two", 2, 2, 1, false},
                      ScheduleCase{"two_days_of_two", 2, 2, 2, true},
                      ScheduleCase{"never_checked", 2, 2, -1, true},
                      ScheduleCase{"zero_days", 2, 0, 0, true},
                      ScheduleCase{"never", 3, 2, -1, false},
                      ScheduleCase{"zero_counts_as_every_start", 0, 2, 0, true},
                      ScheduleCase{"seven_counts_as_every_start", 7, 2, 0, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Local time of a zone with daylight-saving time for the test's length.
class DaylightSavingZone : public ::testing::Test {
protected:
    // Saves TZ together with whether it was set at all, so TearDown can restore an unset variable
    // as unset rather than as empty. tzset makes the C library re-read TZ.
    void SetUp() override
    {
        previous = qgetenv("TZ");
        hadPrevious = qEnvironmentVariableIsSet("TZ");
        qputenv("TZ", "Europe/Berlin");
        tzset();
    }
    void TearDown() override
    {
        if (hadPrevious)
            qputenv("TZ", previous);
        else
            qunsetenv("TZ");
        tzset();
    }
    QByteArray previous;
    bool hadPrevious = false;
};

// Days are counted by calendar and clock time, not by elapsed hours. From 11 Dec 23:00 to 12 Dec
// 01:00 the date changes, yet the count is 0, because 01:00 has not reached 23:00.
TEST_F(DaylightSavingZone, DaysAreCountedByTheCalendarAcrossTheChange)
{
    const auto local = [](int y, int m, int d, int h, int min) {
        return QDateTime(QDate(y, m, d), QTime(h, min), Qt::LocalTime);
    };
    const struct {
        QDateTime last;
        QDateTime now;
        qint64 days;
    } cases[] = {
        // Spring: two calendar days of only 47 hours.
        {local(2026, 3, 28, 12, 0), local(2026, 3, 30, 12, 0), 2},
        {local(2026, 3, 29, 12, 0), local(2026, 3, 30, 11, 59), 0},
        // Autumn: 49 hours and a half that are one whole day and most of a second.
        {local(2026, 10, 24, 12, 0), local(2026, 10, 26, 11, 30), 1},
        {local(2026, 10, 24, 12, 0), local(2026, 10, 26, 12, 0), 2},
        // A last check in the future counts the same way.
        {local(2026, 3, 30, 12, 0), local(2026, 3, 28, 12, 0), 2},
        {local(2026, 12, 11, 23, 0), local(2026, 12, 12, 1, 0), 0},
    };
    // With version 2 and a period of 2 days, the check must be due exactly when the counted days
    // reach 2, whichever way the clocks changed.
    for (const auto& [last, now, days] : cases) {
        EXPECT_EQ(wholeCalendarDaysBetween(last, now), days) << last.toString().toStdString() << " to " << now.toString().toStdString();
        EXPECT_EQ(ScheduleVersionCheck(2, 2, platform::dosDateTimeFromLocal(last), true, now), days >= 2)
            << last.toString().toStdString();
    }
}

TEST(ScheduleVersionCheck, LastDateThatIsNoDateIsDue)
{
    // 12345 is a last date that decodes to no valid date, and it is treated as due.
    EXPECT_TRUE(ScheduleVersionCheck(2, 2, 12345, true, QDateTime::currentDateTime()));
}

// Each row gives the transparent and alphaBlend inputs, followed by the expected blending,
// colour-key and stepping flags. Transparency without alpha blending falls back to a colour key
// and disables the step items. Stepping follows the alpha-blend setting alone.
TEST(Transparency, TableOfStates)
{
    struct Row {
        bool transparent, alphaBlend, blending, colourKey, stepping;
    };
    for (const Row& row : {Row{false, true, false, false, true}, Row{false, false, false, false, false},
                           Row{true, true, true, false, true}, Row{true, false, true, true, false}}) {
        const TransparencyState state = transparencyFor(row.transparent, row.alphaBlend);
        EXPECT_EQ(state.alphaBlending, row.blending);
        EXPECT_EQ(state.colourKey, row.colourKey);
        EXPECT_EQ(state.stepItemsEnabled, row.stepping);
    }
}

TEST(Transparency, StepsStopAtTheEnds)
{
    // Steps move by 10 and are clamped to 0..255: 5 - 10 gives 0, and 250 + 10 gives 255 rather
    // than 260.
    EXPECT_EQ(increasedTransparency(5), 0);
    EXPECT_EQ(increasedTransparency(180), 170);
    EXPECT_EQ(decreasedTransparency(250), 255);
    EXPECT_EQ(decreasedTransparency(180), 190);
}

}  // namespace
