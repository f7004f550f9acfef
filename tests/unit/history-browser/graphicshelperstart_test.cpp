// The history browser starts the graphics helper by itself once: a stand-in helper in
// the program folder records each start.
#include "tests/support/pngbytes.h"
#include "tests/unit/history-browser/browserfixture.h"

#include "history-browser/pictureclipmodel.h"
#include "history-browser/pictureclipspage.h"

#include <QAction>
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

}  // namespace
