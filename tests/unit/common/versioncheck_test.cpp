// The online version check against a fake server.
#include "common/versioncheck.h"

#include "common/vostrelcommon.h"
#include "platform/dialogs/dialogs.h"
#include "platform/http/fakehttp.h"
#include "platform/ini/inifile.h"

#include <QSemaphore>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A version file needs at least two lines, ended by \r\n, \r or \n alike; a line end after the
// last line adds no empty entry, and a text of only two line ends still passes.
TEST(VersionCheck, VersionFileLinesNeedTwo)
{
    EXPECT_EQ(VersionCheck::VersionFileLines("1.2.0.0\r\nhttp://x/\r\nmore"), (QStringList{"1.2.0.0", "http://x/", "more"}));
    EXPECT_EQ(VersionCheck::VersionFileLines("1.2\rhttp://x/\n"), (QStringList{"1.2", "http://x/"}));
    EXPECT_FALSE(VersionCheck::VersionFileLines("1.2.0.0\r\n").has_value());
    EXPECT_FALSE(VersionCheck::VersionFileLines("").has_value());
    EXPECT_TRUE(VersionCheck::VersionFileLines("\n\n").has_value());
}

TEST(VersionCheck, AnyDifferenceOfTheTrimmedTextsIsANewVersion)
{
    EXPECT_FALSE(VersionCheck::IsOtherVersion("1.2.0.0", "  1.2.0.0 \t"));
    EXPECT_TRUE(VersionCheck::IsOtherVersion("1.2.0.0", "1.1.0.0"));
    EXPECT_TRUE(VersionCheck::IsOtherVersion("1.2.0.0", "1.2.0.1"));
    EXPECT_TRUE(VersionCheck::IsOtherVersion("1.2.0.0", "1.2"));
}

TEST(VersionCheck, OnlyAWebAddressIsADownloadPage)
{
    EXPECT_EQ(VersionCheck::DownloadPage(" http://example.com/get "), "http://example.com/get");
    EXPECT_EQ(VersionCheck::DownloadPage("HTTPS://example.com/"), "https://example.com/");
    for (const char* refused : {"file:///etc/passwd", "/usr/bin/xterm", "javascript:alert(1)", "mailto:a@example.com",
                                "ftp://example.com/", "http://", "", "example.com"})
        EXPECT_FALSE(VersionCheck::DownloadPage(refused).has_value()) << refused;
}

// The settings file name and the version file address are process-wide, so each test points them
// at its own temporary folder and a test address, and TearDown puts the old values back.
class Check : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved_ = VostrelCommon::IniFileName;
        savedAddress_ = VersionCheck::VersionFileAddress;
        VostrelCommon::IniFileName = folder.filePath("Vostrel.ini");
        VersionCheck::VersionFileAddress = "http://vostrel.test/wu/vostrel_version.txt";
    }
    void TearDown() override
    {
        VostrelCommon::IniFileName = saved_;
        VersionCheck::VersionFileAddress = savedAddress_;
    }

    bool check(const QByteArray& answer, bool ok = true, bool showNoNews = false)
    {
        http.response = {ok, answer, ok ? QString() : QStringLiteral("timed out")};
        std::optional<bool> found;
        VersionCheck::CheckForNewVersion("1.2.0.0", showNoNews, [&](bool answer) { found = answer; });
        EXPECT_TRUE(QTest::qWaitFor([&] { return found.has_value(); }, 5000));
        return found.value_or(false);
    }
    // -1 is the default read back when the check wrote no AutoCheckLastDate.
    int lastDate() const
    {
        return platform::IniFile(folder.filePath("Vostrel.ini")).readInteger("HistoryBrowserOptions", "AutoCheckLastDate", -1);
    }

    QTemporaryDir folder;
    platform::FakeHttp http;
    platform::ScriptedDialogs dialogs;
    QString saved_;
    QString savedAddress_;
};

TEST_F(Check, FailuresShowTheirMessageAndRecordNothing)
{
    // A failed request, and an answer of one line that VersionFileLines refuses, each end in one
    // error dialog and no recorded date.
    EXPECT_FALSE(check("", false));
    EXPECT_FALSE(check("1.2.0.0"));
    ASSERT_EQ(dialogs.shown.size(), 2);
    EXPECT_EQ(dialogs.shown[0].text, "Error 404 while checking for new version online.\r\n\r\nOperation aborted.");
    EXPECT_EQ(dialogs.shown[1].text, "Error in online information or transmission while checking for new version "
                                     "online.\r\n\r\nOperation aborted.");
    EXPECT_EQ(dialogs.shown[1].kind, platform::DialogKind::Error);
    EXPECT_EQ(lastDate(), -1);
    EXPECT_EQ(http.requested.first(), "http://vostrel.test/wu/vostrel_version.txt");
}

TEST_F(Check, WithoutAnAddressNobodyIsAskedAndOnlyTheUsersOwnCheckSaysWhy)
{
    VersionCheck::VersionFileAddress.clear();
    // The automatic check: no request, no word.
    EXPECT_FALSE(check("1.1.0.0\nhttp://example.com/\n"));
    EXPECT_TRUE(dialogs.shown.isEmpty());
    // "Check now!": our own message, not the failed request's.
    EXPECT_FALSE(check("1.1.0.0\nhttp://example.com/\n", true, true));
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown[0].kind, platform::DialogKind::Information);
    EXPECT_EQ(dialogs.shown[0].text, "This copy of Vostrel cannot check online for a new version: no update address "
                                     "was configured when it was built.");
    EXPECT_TRUE(http.requested.isEmpty());
    EXPECT_EQ(lastDate(), -1);
}

TEST_F(Check, ANewVersionIsOfferedAndTheCheckRecordedWhateverTheAnswer)
{
    dialogs.answers = {platform::DialogButton::No};
    EXPECT_TRUE(check("1.1.0.0\r\nhttp://example.com/download\r\n"));
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown[0].text, "A new version of Vostrel is available: Version 1.1.0.0\r\n\r\n"
                                     "Would you like to visit the Vostrel homepage and download the new version?");
    EXPECT_EQ(dialogs.shown[0].buttons, (platform::DialogButtons{platform::DialogButton::Yes, platform::DialogButton::No}));
    EXPECT_NE(lastDate(), -1);
}

TEST_F(Check, AnEqualVersionIsReportedOnlyWhenAsked)
{
    // Blanks around the server's version do not make it differ; the automatic check stays silent
    // and only the asked one says so.
    EXPECT_TRUE(check(" 1.2.0.0 \nhttp://example.com/\n"));
    EXPECT_TRUE(dialogs.shown.isEmpty());
    EXPECT_TRUE(check("1.2.0.0\nhttp://example.com/\n", true, true));
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown[0].text, "There is no new version of Vostrel available.");
}

TEST_F(Check, WithoutASettingsFileNothingIsWritten)
{
    VostrelCommon::IniFileName.clear();
    EXPECT_TRUE(check("1.2.0.0\nhttp://example.com/\n"));
    EXPECT_FALSE(QFileInfo::exists(folder.filePath("Vostrel.ini")));
}

// A server that answers only when the test lets it.
class HeldServer : public platform::HttpService {
public:
    // Registers itself as the HTTP service while it lives.
    HeldServer() { platform::setHttpService(this); }
    ~HeldServer() override { platform::setHttpService(nullptr); }
    platform::HttpResponse get(const QString&) override
    {
        release.acquire();
        return {true, "1.2.0.0\r\nhttp://example.com/\r\n", {}};
    }
    // Starts at zero, so each get blocks until the test releases it.
    QSemaphore release;
};

TEST_F(Check, TheWindowGoesOnWhileTheServerTakesItsTime)
{
    // Were the request made on the main thread, CheckForNewVersion would block in get and the test
    // could never reach release; returning here shows the request runs elsewhere while events go
    // on.
    HeldServer server;
    std::optional<bool> found;
    VersionCheck::CheckForNewVersion("1.2.0.0", true, [&](bool answer) { found = answer; });
    // The call has returned although the server has not answered yet.
    QTest::qWait(50);
    EXPECT_FALSE(found.has_value());
    EXPECT_TRUE(dialogs.shown.isEmpty());
    server.release.release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return found.has_value(); }, 5000));
    EXPECT_TRUE(*found);
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown[0].text, "There is no new version of Vostrel available.");
}

}  // namespace
