/*
 * Checks the main window's pages through the BrowserTest fixture: start() builds a window, and
 * terminate() ends it. The fixture's clipboard and dialogs count opens, can be told to fail them,
 * and record each message shown. The cases cover the start-up progress display, the tab captions,
 * the clipboard open with its five tries and the marker, and the About page.
 */
#include "tests/unit/history-browser/browserfixture.h"

#include "history-browser/aboutpage.h"
#include "history-browser/boldtabbar.h"
#include "history-browser/fileclipspage.h"
#include "history-browser/jamfilelist.h"
#include "history-browser/pictureclipspage.h"
#include "history-browser/textclipspage.h"

#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <gtest/gtest.h>

namespace {

using Pages = BrowserTest;

TEST_F(Pages, TheStartUpDisplayGivesWayOnceEveryListingHasEnded)
{
    auto form = start();
    form->show();
    // Until every listing has ended, the progress display is shown and the HTML status bar is
    // hidden.
    EXPECT_TRUE(form->JvSpecialProgressTextClips->isVisible());
    EXPECT_FALSE(form->HTMLStatusBar->isVisible());
    form->SetTextListComplete();
    form->SetFileListComplete();
    // Two of the three listings are complete: the main status bar shows, but the swap has not
    // happened yet.
    EXPECT_TRUE(form->JvStatusBarMain->isVisible());
    form->SetImageListComplete();
    // The third completion hides the main bar and the image progress, and brings up the HTML bar
    // at 20 pixels.
    EXPECT_FALSE(form->JvStatusBarMain->isVisible());
    EXPECT_FALSE(form->JvSpecialProgressImageClips->isVisible());
    EXPECT_TRUE(form->HTMLStatusBar->isVisible());
    EXPECT_EQ(form->HTMLStatusBar->height(), 20);
    // A later listing of one kind changes nothing visible.
    form->ResetImageProgress();
    form->SetImageListComplete();
    EXPECT_TRUE(form->HTMLStatusBar->isVisible());
    terminate(*form);
}

TEST_F(Pages, TheProgressOfAListingCountsTheFilesOfItsFolder)
{
    // There are four names, one of them hidden by its dot and ending in .part; a maximum of 4
    // shows that each of them is counted.
    for (const char* name : {"a.txt", "b.rtf", "c.png", ".d.part"})
        writeTestFile(programFolder() + "history/textclips/" + name, "x");
    auto form = start();
    EXPECT_EQ(form->JvSpecialProgressTextClips->maximum(), 4);
    EXPECT_EQ(form->JvSpecialProgressTextClips->value(), 0);
    EXPECT_EQ(form->JvSpecialProgressTextClips->text(), "");
    EXPECT_FALSE(form->state().TextListComplete);
    terminate(*form);
}

TEST_F(Pages, CaptionsFollowTheCountOfEachListAsRowsGo)
{
    auto form = start();
    // There are 20 text rows and 3 image rows; clearing the first model and removing one row of
    // the second must give captions of 0 and 2.
    QStandardItemModel texts(20, 1), images(3, 1);
    form->pageTextClips->JamFileListTextClips->setModel(&texts);
    form->pagePicClips->JamFileListImageClips->setModel(&images);
    texts.clear();
    images.removeRows(0, 1);
    // Gives the window time to follow the row changes before the captions are read.
    QTest::qWait(20);
    EXPECT_EQ(form->pagerHistory->tabText(0), "0 Text Clips");
    EXPECT_EQ(form->pagerHistory->tabText(1), "2 Image Clips");
    // The File Clips caption is refreshed by hand here; with no files listed it reads 0.
    form->UpdateFileClipsPageCaption();
    EXPECT_EQ(form->pagerHistory->tabText(2), "0 File Clips");
    EXPECT_EQ(form->pagerHistory->tabText(3), "Options");
    terminate(*form);
    // texts and images are declared after form, so they are destroyed before it; the views are
    // detached from them first.
    form->pageTextClips->JamFileListTextClips->setModel(nullptr);
    form->pagePicClips->JamFileListImageClips->setModel(nullptr);
}

// The file pane's right press is tested with the File Clips page.

using ClipboardHelpers = BrowserTest;

TEST_F(ClipboardHelpers, OpenTriesFiveTimesAndTheMarkerMarksTheClip)
{
    auto form = start();
    // Four failed opens leave the fifth to succeed, so openCount reaches 5.
    clipboard.failNextOpens(4);
    form->OpenClipboardWithRetry();
    platform::ClipboardContent content;
    content.text = QStringLiteral("a stored clip");
    TformOrbek::PutOwnClipboardMarker(content);
    clipboard.setContent(content);
    clipboard.close();
    EXPECT_EQ(clipboard.openCount(), 5);
    EXPECT_TRUE(clipboard.hasFormat(platform::ClipboardFormat::Marker));
    EXPECT_EQ(clipboard.text(), "a stored clip");

    // Five failures use up every try: the call throws, and no open session is left behind.
    clipboard.failNextOpens(5);
    try {
        form->OpenClipboardWithRetry();
        ADD_FAILURE() << "no error";
    } catch (const platform::ClipboardAccessError& error) {
        EXPECT_STREQ(error.what(), "Clipboard Access Error 3");
    }
    EXPECT_EQ(clipboard.openSessions(), 0);
    terminate(*form);
}

TEST_F(Pages, AboutShowsTheVersionAndItsHappyButtonAnswers)
{
    auto form = start();
    EXPECT_TRUE(form->pageAbout->lblVersion->text().startsWith("VERSION: "));
    EXPECT_EQ(form->pageAbout->lblVersion->text(), "VERSION: " + form->state().ProgramVersion);
    form->pageAbout->agbExit->click();
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown[0].text, "That's because you are using Vostrel ;-)");
    EXPECT_EQ(dialogs.shown[0].kind, platform::DialogKind::Information);
    terminate(*form);
}

}  // namespace
