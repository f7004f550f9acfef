// The history browser starts the graphics helper by itself once: a stand-in helper in
// the program folder records each start.
#include "tests/support/pngbytes.h"
#include "tests/support/testfiles.h"
#include "tests/unit/history-browser/browserfixture.h"

#include "history-browser/boldtabbar.h"
#include "history-browser/pictureclipmodel.h"
#include "history-browser/pictureclipspage.h"

#include <QAction>
#include <QLabel>
#include <QMenu>

#include <gtest/gtest.h>

namespace {

class GraphicsHelperStart : public BrowserTest {
protected:
    void SetUp() override
    {
        BrowserTest::SetUp();
        ASSERT_TRUE(writeTestProgram(programFolder() + "pelk",
                                     "#!/bin/sh\necho started >> '" + QFile::encodeName(record()) + "'\n"));
    }

    QString record() const { return programFolder() + "pelk starts"; }
    qsizetype starts() const { return readTestFile(record()).count('\n'); }

    QString clipPath(int number) const
    {
        return programFolder() + "history/imageclips/ONE 4x4 " +
               QStringLiteral("%1").arg(number, 32, 16, QChar(u'0')).toUpper() + ".png";
    }

    void writeClip(int number)
    {
        QImage picture(4, 4, QImage::Format_RGB32);
        picture.fill(Qt::blue);
        ASSERT_TRUE(writeTestFile(clipPath(number), pngOf(picture)));
    }

    // The browser as created, its listing still to come; whether a helper of some
    // other test runs on the machine does not count.
    std::unique_ptr<TformOrbek> startListing()
    {
        auto form = create();
        form->pagePicClips->GraphicsHelperRunning = [] { return false; };
        return form;
    }

    void listAgain(TformOrbek& form)
    {
        form.pagePicClips->advpmnImageClipsCreators->actions().first()->trigger();
        ASSERT_TRUE(QTest::qWaitFor([&] { return form.state().ImageClipsListed; }, 10000));
    }
};

TEST_F(GraphicsHelperStart, AListingOfOneClipStartsItOncePerSettingsFile)
{
    writeClip(1);
    auto form = startListing();
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->state().ImageClipsListed; }, 10000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return starts() == 1; }, 10000));
    EXPECT_EQ(settings().value("HistoryBrowserOptions", "PelkAutoStart"), std::optional<QString>("1"));

    // The key keeps the next listing of one clip from starting it again; without the
    // key, a listing of two clips starts nothing either.
    listAgain(*form);
    writeSettings("[Options]\r\nFirstTimeStart=0\r\n");
    writeClip(2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->pagePicClips->ImageClips->rowCount() == 2; }, 10000));
    listAgain(*form);
    EXPECT_FALSE(settings().value("HistoryBrowserOptions", "PelkAutoStart"));

    // The start that one clip without the key makes comes after those: they made none.
    ASSERT_TRUE(QFile::remove(clipPath(2)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->pagePicClips->ImageClips->rowCount() == 1; }, 10000));
    listAgain(*form);
    ASSERT_TRUE(QTest::qWaitFor([&] { return starts() >= 2; }, 10000));
    EXPECT_EQ(starts(), 2);
    terminate(*form);
}

// The graphics helper that the drop panel or the listing of one clip asks for, when
// it cannot start: each start says why, once, and the window stays as it was.
TEST_F(GraphicsHelperStart, AHelperThatCannotStartSaysWhy)
{
    const QString helper = programFolder() + "pelk";
    const auto notStarted = [&](const char* why) {
        return "The graphics program helper:\r\n\r\n" + helper + "\r\n\r\ncould not be started:\r\n\r\n" + why;
    };
    const struct {
        const char* what;
        std::function<bool()> make;
        QString message;
    } cases[] = {
        {"missing", [&] { return QFile::remove(helper); },
         "The graphics program helper file does not exist:\r\n\r\n" + helper +
             "\r\n\r\nPlease re-download or re-install Vostrel."},
        {"not executable", [&] { return writeTestFile(helper, "#!/bin/sh\n"); },
         notStarted("Permission denied")},
        {"ending at once with an error", [&] { return writeTestProgram(helper, "#!/bin/sh\nexit 2\n"); },
         notStarted("It ended at once with exit code 2.")},
    };
    writeClip(1);
    for (const auto& example : cases) {
        SCOPED_TRACE(example.what);
        ASSERT_TRUE(example.make());
        writeSettings("[Options]\r\nFirstTimeStart=0\r\n");
        dialogs.shown.clear();
        auto form = startListing();
        form->show();
        form->pagerHistory->setCurrentWidget(form->pagePicClips);
        // The listing of its one clip asks for it first, then a click on the drop panel.
        ASSERT_TRUE(QTest::qWaitFor([&] { return dialogs.shown.size() == 1; }, 10000));
        QLabel* const panel = form->pagePicClips->pnlImageEditors;
        QTest::mouseClick(panel, Qt::LeftButton, Qt::NoModifier, panel->rect().center());
        ASSERT_TRUE(QTest::qWaitFor([&] { return dialogs.shown.size() == 2; }, 10000));
        QTest::qWait(100);
        ASSERT_EQ(dialogs.shown.size(), 2);
        for (const platform::ScriptedDialogs::Shown& shown : dialogs.shown) {
            EXPECT_EQ(shown.kind, platform::DialogKind::Error);
            EXPECT_EQ(shown.text, example.message);
        }
        EXPECT_TRUE(form->isVisible() && !form->isMinimized());
        EXPECT_EQ(form->pagerHistory->currentWidget(), form->pagePicClips);
        terminate(*form);
    }
}

}  // namespace
