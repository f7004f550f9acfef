/*
 * Checks how the history browser picks the page it opens on. A parameterized suite gives
 * ChooseStartPageOf the clip counts of the text, image and file lists and the dated history
 * folders, then compares the optional choice it returns. The window fixture builds real folders
 * with set modification times and fills the lists through small item models. It then waits for the
 * form's TabTimer to stop before reading the current page and the bold tab.
 */
#include "tests/unit/history-browser/browserfixture.h"
#include "tests/unit/history-browser/datedentrytime.h"

#include "history-browser/aboutpage.h"
#include "history-browser/boldtabbar.h"
#include "history-browser/optionspage.h"
#include "history-browser/fileclipspage.h"
#include "history-browser/jamfilelist.h"
#include "history-browser/pictureclipspage.h"
#include "history-browser/startpagechoice.h"
#include "history-browser/textclipspage.h"

#include <QDir>
#include <QStandardItemModel>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <gtest/gtest.h>

namespace {

using DatedEntries::DatedEntry;

// One row of the table: the counts handed to ChooseStartPageOf for the text, image and file lists,
// the history folders with their dates, and the choice expected back.
struct StartPageCase {
    const char* name;
    int text;
    int images;
    int files;
    QList<DatedEntry> folders;
    // An empty optional means no choice, and the window tests show the page left as it was in that
    // case. In the cases below the flag is false only for the empty history, which the window
    // shows with no bold tab.
    std::optional<StartPageChoice> expected;
};

// Google Test prints a parameter through PrintTo in failure messages and test listings; only the
// case name is printed, not the folder list.
void PrintTo(const StartPageCase& c, std::ostream* out)
{
    *out << c.name;
}

class StartPage : public ::testing::TestWithParam<StartPageCase> {};

TEST_P(StartPage, IsChosenFromTheListsAndTheNewestFolder)
{
    const StartPageCase& c = GetParam();
    EXPECT_EQ(ChooseStartPageOf(c.text, c.images, c.files, c.folders), c.expected);
}

// Three histories holding exactly the three clip folders, with a different one dated newest in
// each; the cases using them all pass the counts 3, 2 and 1, so only the folder dates differ.
const QList<DatedEntry> textNewest{{at(2020), "imageclips"}, {at(2030), "textclips"}, {at(2025), "fileclips"}};
const QList<DatedEntry> imagesNewest{{at(2020), "textclips"}, {at(2030), "imageclips"}, {at(2025), "fileclips"}};
const QList<DatedEntry> filesNewest{{at(2020), "textclips"}, {at(2025), "imageclips"}, {at(2030), "fileclips"}};

// The rules these cases pin down: the newest folder's kind wins when its list holds clips. When
// that list is empty, the choice falls to the one list holding clips if just one does, so 0, 0, 1
// with images newest gives Files, and otherwise there is none. A fourth folder or a missing one
// gives none. Equal dates, here fileclips and textclips both at(2026, 1), go to textclips, the
// name that sorts last. A folder dated 2044 still orders after 2043.
INSTANTIATE_TEST_SUITE_P(
    Cases, StartPage,
    ::testing::Values(
        StartPageCase{"empty history", 0, 0, 0, {}, StartPageChoice{ClipPage::Text, false}},
        StartPageCase{"text folder newest", 3, 2, 1, textNewest, StartPageChoice{ClipPage::Text, true}},
        StartPageCase{"image folder newest", 3, 2, 1, imagesNewest, StartPageChoice{ClipPage::Image, true}},
        StartPageCase{"file folder newest", 3, 2, 1, filesNewest, StartPageChoice{ClipPage::Files, true}},
        StartPageCase{"newest kind empty, no single clip", 3, 0, 2, imagesNewest, std::nullopt},
        StartPageCase{"newest kind empty, one clip alone", 0, 0, 1, imagesNewest, StartPageChoice{ClipPage::Files, true}},
        StartPageCase{"a fourth folder", 3, 2, 1, textNewest + QList<DatedEntry>{{at(2040), "other"}}, std::nullopt},
        StartPageCase{"a missing folder", 3, 2, 1, textNewest.mid(0, 2), std::nullopt},
        StartPageCase{"same two seconds: the name that sorts last",
                      1,
                      1,
                      1,
                      {{at(2026, 1), "fileclips"}, {at(2026, 0), "imageclips"}, {at(2026, 1), "textclips"}},
                      StartPageChoice{ClipPage::Text, true}},
        StartPageCase{"a folder dated 2044 is the newest",
                      1,
                      1,
                      1,
                      {{at(2044), "fileclips"}, {at(2043), "imageclips"}, {at(2005), "textclips"}},
                      StartPageChoice{ClipPage::Files, true}}));

// A portable folder whose history holds the three clip folders with set dates.
class StartPageOfTheWindow : public BrowserTest {
protected:
    // Makes history/<name> under the program folder, parents included, and dates it at noon on the
    // first of January of the given year, so the folders compare by year alone.
    void dateFolder(const QString& name, int year)
    {
        const QString path = programFolder() + "history/" + name;
        ASSERT_TRUE(QDir().mkpath(path));
        ASSERT_TRUE(setModificationTime(path, QDateTime(QDate(year, 1, 1), QTime(12, 0))));
    }

    // The start page is chosen a second after the window was created.
    void waitForStartPage(TformOrbek& form)
    {
        // Passes once TabTimer, the timer that fires the start page choice, is no longer active;
        // up to three seconds are allowed before the assertion fails.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !form.TabTimer->isActive(); }, 3000));
    }
};

TEST_F(StartPageOfTheWindow, EmptyHistoryShowsTheTextClipsWithAPlainTab)
{
    auto form = start();
    // Before the timer fires the options page is on show; the start page replaces it only
    // afterwards.
    EXPECT_EQ(form->pagerHistory->currentWidget(), form->pageOptions);
    waitForStartPage(*form);
    EXPECT_EQ(form->pagerHistory->currentWidget(), form->pageTextClips);
    EXPECT_EQ(form->pagerHistory->BoldTabBar()->BoldTab(), -1);
}

TEST_F(StartPageOfTheWindow, TheNewestFolderReplacesThePageOfFiles)
{
    // The -files argument opens the window on the file clips page, which the start page choice may
    // then replace.
    auto form = start({"-files"});
    EXPECT_EQ(form->pagerHistory->currentWidget(), form->pageFileClips);
    // Two text rows and one file row make those counts nonzero, and textclips, dated 2022, is the
    // newest folder, so the text page wins over the page the window opened on.
    QStandardItemModel text(2, 1), files(1, 1);
    form->pageTextClips->JamFileListTextClips->setModel(&text);
    form->pageFileClips->lvFileClipsList->setModel(&files);
    dateFolder("imageclips", 2020);
    dateFolder("fileclips", 2021);
    dateFolder("textclips", 2022);
    waitForStartPage(*form);
    EXPECT_EQ(form->pagerHistory->currentWidget(), form->pageTextClips);
    EXPECT_EQ(form->pagerHistory->BoldTabBar()->BoldTab(), form->pagerHistory->indexOf(form->pageTextClips));
    // The views were given models that live on this stack frame and die before the form; Qt views
    // do not own a model set with setModel, so it is taken out of them first.
    form->pageTextClips->JamFileListTextClips->setModel(nullptr);
    form->pageFileClips->lvFileClipsList->setModel(nullptr);
}

TEST_F(StartPageOfTheWindow, AFourthFolderLeavesThePageAsItIs)
{
    auto form = start({"-files"});
    QStandardItemModel text(2, 1);
    form->pageTextClips->JamFileListTextClips->setModel(&text);
    // An extra folder beside the clip folders gives no choice, so the -files page stays with a
    // plain tab even though textclips is dated newest.
    ASSERT_TRUE(QDir().mkpath(programFolder() + "history/other"));
    dateFolder("textclips", 2040);
    waitForStartPage(*form);
    EXPECT_EQ(form->pagerHistory->currentWidget(), form->pageFileClips);
    EXPECT_EQ(form->pagerHistory->BoldTabBar()->BoldTab(), -1);
    form->pageTextClips->JamFileListTextClips->setModel(nullptr);
}

TEST_F(StartPageOfTheWindow, ABoldTabIsNeverChosenAgainAndMovesWithEachNewClip)
{
    auto form = start();
    // A page activated before the timer fires is kept: the start page choice does not replace it.
    form->ActivateClipPage(form->pagePicClips);
    waitForStartPage(*form);
    EXPECT_EQ(form->pagerHistory->currentWidget(), form->pagePicClips);
    form->ActivateClipPage(form->pageFileClips);
    // Activating a clip page afterwards puts the bold tab on it.
    EXPECT_EQ(form->pagerHistory->BoldTabBar()->BoldTab(), form->pagerHistory->indexOf(form->pageFileClips));
    // Other pages never get the bold tab.
    form->ActivateClipPage(form->pageAbout);
    EXPECT_EQ(form->pagerHistory->currentWidget(), form->pageFileClips);
    EXPECT_EQ(form->pagerHistory->BoldTabBar()->BoldTab(), form->pagerHistory->indexOf(form->pageFileClips));
}

}  // namespace
