// The File Clips page in a running window: listing, the pane of the selected clip,
// copying back, searching and the edits that make new clips.
#include "tests/unit/history-browser/browserfixture.h"
#include "tests/support/filemodes.h"

#include "history-browser/boldtabbar.h"
#include "history-browser/fileclipspage.h"
#include "widgets/filelistview.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QApplication>
#include <QHeaderView>
#include <QMenu>
#include <QTimer>
#include <QScrollBar>
#include <QSet>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeView>

#include <gtest/gtest.h>

namespace {

// Drives a real window over a program folder owned by BrowserTest, with its fake dialogs and
// clipboard; each test writes clip files, calls open(), then acts and waits on the page's signals.
class FileClipsPageTest : public BrowserTest {
protected:
    QString clipFolder() const { return programFolder() + "history/fileclips/"; }
    QString file(const QString& name) const { return programFolder() + "files/" + name; }

    // The folder "big" of the test's files, whose count takes a while.
    void writeBigFolder() const
    {
        for (int number = 0; number < 3000; ++number)
            writeTestFile(file(QStringLiteral("big/%1").arg(number)), "x");
    }

    // A clip file with the paths, written the given minutes after a fixed time.
    QString clip(const QString& name, const QByteArray& content, int minute)
    {
        // The file's modification time sets the list's order, so each test gives its clips
        // distinct minutes; minute must lie between 0 and 59 for the QTime to be valid.
        const QString path = clipFolder() + name;
        writeTestFile(path, content);
        QFile handle(path);
        // setFileTime works only on an open file, so the file is opened again after writing.
        handle.open(QIODevice::ReadWrite);
        handle.setFileTime(QDateTime(QDate(2024, 1, 1), QTime(10, minute)), QFileDevice::FileModificationTime);
        return path;
    }

    // Creates the clip folder, starts the window, waits until the list is loaded and, when it has
    // rows, until the newest clip's files are shown, then brings the File Clips page forward.
    void open()
    {
        QDir().mkpath(clipFolder());
        form = start();
        page = form->pageFileClips;
        // The spies are made before show() so that signals sent while the window appears are not
        // missed.
        QSignalSpy loaded(page, &FileClipsPage::FileClipListLoaded);
        QSignalSpy shown(page, &FileClipsPage::FilePaneLoaded);
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        // The list may already be loaded by the time the wait would start, so a recorded signal
        // counts as well.
        ASSERT_TRUE(!loaded.isEmpty() || loaded.wait(5000));
        // The newest clip's files.
        if (page->lvFileClipsList->model()->rowCount() > 0) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return !shown.isEmpty(); }, 5000));
        }
        form->pagerHistory->setCurrentWidget(page);
    }

    void TearDown() override
    {
        // Tests that return early never call open(), and then there is no window to terminate.
        if (form)
            terminate(*form);
        form.reset();
        BrowserTest::TearDown();
    }

    // Only the ".fcl" files in the clip folder, sorted by name.
    QStringList clipFiles() const { return QDir(clipFolder()).entryList({"*.fcl"}, QDir::Files, QDir::Name); }
    // Returns the path of the one clip file that was not in the given list, or an empty string
    // when there is none or more than one, so a non-empty result also proves that exactly one clip
    // was written.
    QString newClip(const QStringList& before) const
    {
        QStringList now = clipFiles();
        for (const QString& name : before)
            now.removeOne(name);
        return now.size() == 1 ? clipFolder() + now.first() : QString();
    }
    // Selects a clip and waits until the pane shows it.
    void select(int row)
    {
        QSignalSpy shown(page, &FileClipsPage::FilePaneLoaded);
        page->lvFileClipsList->setCurrentIndex(page->lvFileClipsList->model()->index(row, 0));
        EXPECT_TRUE(!shown.isEmpty() || shown.wait(5000));
    }
    // Runs a copy of files and waits until it has looked which of them exist and
    // put those on the clipboard.
    void copy(const std::function<void()>& start)
    {
        QSignalSpy checked(page, &FileClipsPage::ExistingPathsChecked);
        start();
        ASSERT_TRUE(checked.wait(5000));
    }
    // Runs an edit of the pane and waits until the new clip it makes has been written.
    void edit(const std::function<void()>& start)
    {
        QSignalSpy written(page, &FileClipsPage::FileClipWritten);
        start();
        ASSERT_TRUE(written.wait(5000));
    }
    // Waits for a search that the action starts, and for the pane to show what it found.
    void searchWith(const std::function<void()>& start)
    {
        QSignalSpy finished(page, &FileClipsPage::SearchFinished);
        QSignalSpy shown(page, &FileClipsPage::FilePaneLoaded);
        start();
        ASSERT_TRUE(finished.wait(5000));
        QTest::qWait(0);
        if (page->FileClipFiles->count() == 0) {
            ASSERT_TRUE(shown.wait(5000));
        }
    }
    // The display text of one cell in the list of clips.
    QString cell(int row, int column) const
    {
        return page->lvFileClipsList->model()->index(row, column).data().toString();
    }

    // Owns the window; it is reset after terminate(), in TearDown or at the end of each case in
    // the looping tests.
    std::unique_ptr<TformOrbek> form;
    // Points into the window and lives only as long as form does.
    FileClipsPage* page = nullptr;
};

TEST_F(FileClipsPageTest, DeletingAClipAsksOnlyForOneThatExists)
{
    const QString older = clip("1 Items (0 Folders, 1 Files)-1-1-older111.fcl", "/x/a\r\n", 1);
    const QString newer = clip("1 Items (0 Folders, 1 Files)-1-1-newer222.fcl", "/x/b\r\n", 5);
    open();
    // The clip written at minute 5 is the newest, so it is the one selected on opening.
    ASSERT_EQ(page->SelectedFileClipFile(), newer);
    ASSERT_TRUE(QFile::remove(newer));
    // The selected clip's file is gone, so deleting it shows only that message and asks no
    // question.
    form->DeleteSelectedFileClip();
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown.at(0).text, "This Clip does not exist anymore!");

    // The list follows its folder; then the clip that is there is deleted after the question.
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->SelectedFileClipFile() == older; }, 5000));
    // The queued answer says yes to the delete question that follows.
    dialogs.answers = {platform::DialogButton::Yes};
    form->DeleteSelectedFileClip();
    EXPECT_FALSE(QFile::exists(older));
    ASSERT_EQ(dialogs.shown.size(), 2);
    EXPECT_EQ(dialogs.shown.at(1).text,
              "Do you really want to delete this File-Clip?\r\n\r\n(The files related to this Clip will not be deleted)");
    // The deleted clip is taken off the list once the list follows its folder again.
    EXPECT_TRUE(QTest::qWaitFor([&] { return page->lvFileClipsList->model()->rowCount() == 0; }, 5000));
}

TEST_F(FileClipsPageTest, ListsTheClipsNewestFirstAndShowsTheNewestsFiles)
{
    writeTestFile(file("b.txt"), "bb");
    writeTestFile(file("a.txt"), "a");
    // The clip with the older time is listed second, even though its caption's item count is
    // smaller.
    clip("2 Items (0 Folders, 2 Files)-2-3-older111.fcl", "/x/old\r\n", 1);
    clip("3 Items (0 Folders, 3 Files)-2-3-newer222.fcl",
         (file("b.txt") + "\r\n" + file("a.txt") + "\r\n" + file("gone.txt") + "\r\n").toUtf8(), 5);
    // A name without dash parts gives no row, so only two clips are listed and counted in the
    // tab's text.
    clip("not a clip.fcl", "", 9);
    open();

    ASSERT_EQ(page->lvFileClipsList->model()->rowCount(), 2);
    EXPECT_EQ(cell(0, 0), "3 Items (0 Folders, 3 Files)");
    EXPECT_EQ(cell(1, 0), "2 Items (0 Folders, 2 Files)");
    EXPECT_EQ(form->pagerHistory->tabText(form->pagerHistory->indexOf(page)), "2 File Clips");
    EXPECT_TRUE(form->state().FileListComplete);

    // The newest is selected and its files shown in ascending order, the missing
    // one marked.
    EXPECT_EQ(page->PanePaths(), (QStringList{file("a.txt"), file("b.txt"), file("gone.txt")}));
    // The missing file counts too, and all three lie in the one "files/" folder.
    EXPECT_EQ(page->lblFilesInfo->text(), " 3 files in 1 directory");
    EXPECT_FALSE(page->lblNotExistingFiles->isHidden());
    EXPECT_EQ(page->lblNotExistingFiles->text(), " 1 File-Objects not existing anymore!");
    const QModelIndex missing = page->FileClipFiles->itemView()->model()->index(2, 0);
    EXPECT_EQ(missing.data(Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::red));
    EXPECT_EQ(missing.data(Qt::ToolTipRole).toString(), "This File-Object does not exist anymore!");
    EXPECT_TRUE(page->btnCopyFilesClip->isEnabled());
    EXPECT_TRUE(page->btnEditFileClip->isEnabled());

    // One item selected: its path, or the missing text; the status bar warns.
    page->FileClipFiles->selectRow(0, false);
    EXPECT_EQ(page->lblFilesInfo->text(), " " + file("a.txt"));
    EXPECT_TRUE(form->HTMLStatusText->text().contains("ORIGINAL FILES ON THEIR ORIGINAL LOCATION"));
    page->FileClipFiles->selectRow(2, false);
    EXPECT_EQ(page->lblFilesInfo->text(), " This File-Object does not exist anymore!");

    // Several: the count, then their size once summed.
    page->FileClipFiles->selectRow(0, false);
    // The sum arrives later through SelectionSizeShown, so the spy is made before the click.
    QSignalSpy summed(page, &FileClipsPage::SelectionSizeShown);
    // A Ctrl-click on row 1 adds b.txt; worked: a.txt holds 1 byte and b.txt 2, so "3 B" is
    // expected.
    QTest::mouseClick(page->FileClipFiles->itemView()->viewport(), Qt::LeftButton, Qt::ControlModifier,
                      page->FileClipFiles->itemView()->visualRect(page->FileClipFiles->itemView()->model()->index(1, 0)).center());
    ASSERT_TRUE(summed.wait(5000));
    EXPECT_EQ(page->lblFilesInfo->text(),
              " 2 files selected (3 B) from one directory: " + programFolder() + "files/");
}

TEST_F(FileClipsPageTest, TheModifiedColumnShowsItsWholeText)
{
    clip("1 Items (0 Folders, 1 Files)-1-1-abcdefgh.fcl", "/x/a\r\n", 1);
    open();
    QTreeView* const list = page->lvFileClipsList;
    // The column keeps 140 pixels while its text fits at the list's font.
    EXPECT_EQ(list->columnWidth(3), 140) << "as designed, when the text fits";
    QFont large = list->font();
    large.setPointSize(20);
    list->setFont(large);
    QSignalSpy loaded(page, &FileClipsPage::FileClipListLoaded);
    // The list is loaded again after the font change, and the column must then be wider than the
    // text drawn at 20 points.
    page->LoadFileClipList();
    ASSERT_TRUE(loaded.wait(5000));
    const QString modified = cell(0, 3);
    EXPECT_GT(list->columnWidth(3), list->fontMetrics().horizontalAdvance(modified)) << modified.toStdString();
}

TEST_F(FileClipsPageTest, TheWarningAboutOriginalFilesGoesWithTheSelectedFiles)
{
    clip("1 Items (0 Folders, 1 Files)-1-1-older111.fcl", "/x/old\r\n", 1);
    clip("2 Items (0 Folders, 2 Files)-2-2-newer222.fcl", "/x/a\r\n/x/b\r\n", 5);
    open();
    page->FileClipFiles->selectRow(0, false);
    EXPECT_TRUE(form->HTMLStatusText->text().contains("ORIGINAL FILES ON THEIR ORIGINAL LOCATION"));
    // Another clip shown: its files, none of them selected.
    select(1);
    EXPECT_TRUE(page->FileClipFiles->selectedRows().isEmpty());
    EXPECT_TRUE(form->HTMLStatusText->text().isEmpty()) << form->HTMLStatusText->text().toStdString();

    // Selected files removed: the rest are not selected.
    select(0);
    // Row 1 of the newer clip is "/x/b"; removing it leaves "/x/a" unselected and the warning
    // cleared.
    page->FileClipFiles->selectRow(1, false);
    ASSERT_FALSE(form->HTMLStatusText->text().isEmpty());
    dialogs.answers = {platform::DialogButton::Yes};
    edit([&] { page->mFileClipEditRemove->trigger(); });
    EXPECT_TRUE(form->HTMLStatusText->text().isEmpty());
}

// The pane of a clip that went says so, as Return on it does.
TEST_F(FileClipsPageTest, AClipWhoseFileIsGoneClearsThePaneAndSaysWhy)
{
    writeTestFile(file("a.txt"), "a");
    clip("1 Items (0 Folders, 1 Files)-1-1-newer222.fcl", (file("a.txt") + "\r\n").toUtf8(), 5);
    const QString older = clip("1 Items (0 Folders, 1 Files)-1-1-older111.fcl", "/x/old\r\n", 1);
    open();
    ASSERT_EQ(page->PanePaths(), QStringList{file("a.txt")});
    // The older clip's file is taken away before the list follows its folder, so selecting its row
    // finds no file.
    QFile::remove(older);
    select(1);
    EXPECT_TRUE(page->PanePaths().isEmpty());
    EXPECT_FALSE(page->btnCopyFilesClip->isEnabled());
    EXPECT_FALSE(page->btnEditFileClip->isEnabled());
    EXPECT_EQ(page->lblFilesInfo->text(), " This Clip does not exist anymore!");

    // Copying then puts nothing on the clipboard.
    page->lvFileClipsList->setFocus();
    copy([&] { page->CopyFileClipToClipboard(); });
    // With no clip file, the clipboard is never opened.
    EXPECT_EQ(clipboard.openCount(), 0);
}

TEST_F(FileClipsPageTest, CopiesTheExistingPathsWholeWithTheMarker)
{
    // The trailing blank is part of the file's name and must reach the clipboard unchanged.
    writeTestFile(file("b.txt "), "b");
    writeTestFile(file("a.txt"), "a");
    clip("3 Items (0 Folders, 3 Files)-3-2-abcdefgh.fcl",
         (file("b.txt ") + "\r\n" + file("gone") + "\r\n" + file("a.txt") + "\r\n").toUtf8(), 1);
    open();
    copy([&] { page->CopyFileClipToClipboard(); });
    // The missing "gone" is left out, and the rest come in ascending order with "b.txt " after
    // "a.txt".
    EXPECT_EQ(clipboard.files(), (QStringList{file("a.txt"), file("b.txt ")}));
    EXPECT_TRUE(clipboard.hasFormat(platform::ClipboardFormat::Marker));
    // Every clipboard session opened for the copy has been closed again.
    EXPECT_EQ(clipboard.openSessions(), 0);

    // The menu's second item copies and minimizes; both copy only from the list.
    clipboard.clear();
    // With the search box focused, the action copies nothing and starts no check, so nothing is
    // waited for.
    page->edtSearchFileClips->setFocus();
    page->mCopyFileClipMinimize->trigger();
    EXPECT_FALSE(clipboard.hasFormat(platform::ClipboardFormat::FileDrop));
    page->lvFileClipsList->setFocus();
    copy([&] { page->mCopyFileClipMinimize->trigger(); });
    EXPECT_EQ(clipboard.files(), (QStringList{file("a.txt"), file("b.txt ")}));
    EXPECT_TRUE(form->isMinimized()) << "no tray here: minimized, not hidden";

    // Which files exist is looked at away from the window; a newer copy replaces
    // one still looking.
    const int opens = clipboard.openCount();
    QSignalSpy checked(page, &FileClipsPage::ExistingPathsChecked);
    // Both copies check off the window's thread, so nothing opens the clipboard at once; both
    // checks report back, but only the newer one opens the clipboard.
    page->CopyFileClipToClipboard();
    page->CopyFileClipToClipboard();
    EXPECT_EQ(clipboard.openCount(), opens);
    ASSERT_TRUE(QTest::qWaitFor([&] { return checked.count() == 2; }, 5000));
    EXPECT_EQ(clipboard.openCount(), opens + 1);
}

TEST_F(FileClipsPageTest, OneSingleByteLineLeavesTheUtf8PathsOfAClipWhole)
{
    writeTestFile(file("Ärger.txt"), "a");
    writeTestFile(file("€uro.txt"), "e");
    clip("3 Items (0 Folders, 3 Files)-3-2-abcdefgh.fcl",
         file("Ärger.txt").toUtf8() + "\r\n/old/Gr\xFC\xDF\x65.txt\r\n" + file("€uro.txt").toUtf8() + "\r\n", 1);
    open();
    // Each line is decoded on its own: the single-byte line reads as "Grüße" and the UTF-8 names
    // around it stay whole.
    EXPECT_EQ(page->PanePaths(), (QStringList{"/old/Grüße.txt", file("Ärger.txt"), file("€uro.txt")}));
    // Only "/old/Grüße.txt" is missing, since both other files were written.
    EXPECT_EQ(page->lblNotExistingFiles->text(), " 1 File-Objects not existing anymore!");
    copy([&] { page->CopyFileClipToClipboard(); });
    EXPECT_EQ(clipboard.files(), (QStringList{file("Ärger.txt"), file("€uro.txt")}));
}

TEST_F(FileClipsPageTest, AFileWhoseNameIsNotUtf8IsFoundUnderItsOwnBytes)
{
    // The name's bytes are the encoded folder path followed by é as a single byte, which is not
    // valid UTF-8.
    const QByteArray name = QFile::encodeName(file("")) + "caf\xE9.txt";
    QDir().mkpath(file(""));
    QFile handle;
    // fopen takes the raw bytes, so the name on disk is exactly those bytes and not an encoding
    // made from a QString.
    ASSERT_TRUE(handle.open(::fopen(name.constData(), "w"), QIODevice::WriteOnly, QFileDevice::AutoCloseHandle));
    handle.close();
    clip("1 Items (0 Folders, 1 Files)-1-0-abcdefgh.fcl", name + "\r\n", 1);
    open();
    EXPECT_EQ(page->PanePaths(), QStringList{file("café.txt")});
    // The file is found under its own bytes, so no missing-files text is shown and the copy holds
    // it.
    EXPECT_TRUE(page->lblNotExistingFiles->isHidden());
    copy([&] { page->CopyFileClipToClipboard(); });
    EXPECT_EQ(clipboard.files(), QStringList{file("café.txt")});
}

TEST_F(FileClipsPageTest, ACopyThatCannotOpenTheClipboardSaysSo)
{
    writeTestFile(file("a.txt"), "a");
    clip("1 Items (0 Folders, 1 Files)-1-1-abcdefgh.fcl", (file("a.txt") + "\r\n").toUtf8(), 1);
    open();
    // The fake clipboard fails its next five opens, more than the copy tries.
    clipboard.failNextOpens(5);
    copy([&] { page->CopyFileClipToClipboard(); });
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown[0].text, "Clipboard Access Error 3");
    EXPECT_FALSE(clipboard.hasFormat(platform::ClipboardFormat::FileDrop));
}

TEST_F(FileClipsPageTest, CtrlCOnThePaneThatCannotOpenTheClipboardSaysSo)
{
    writeTestFile(file("a.txt"), "a");
    clip("1 Items (0 Folders, 1 Files)-1-1-abcdefgh.fcl", (file("a.txt") + "\r\n").toUtf8(), 1);
    open();
    page->FileClipFiles->selectRow(0, false);
    page->FileClipFiles->itemView()->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->FileClipFiles->itemView()->hasFocus(); }, 2000));
    clipboard.failNextOpens(5);
    // The Ctrl+C action with the pane focused copies the pane's selection; a failed open must end
    // in the dialog, not in an exception.
    EXPECT_NO_THROW(copy([&] { form->actCopyZoomedImageClipBitmap->trigger(); }));
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown[0].text, "Clipboard Access Error 3");
    EXPECT_FALSE(clipboard.hasFormat(platform::ClipboardFormat::FileDrop));

    copy([&] { form->actCopyZoomedImageClipBitmap->trigger(); });
    EXPECT_EQ(clipboard.files(), QStringList{file("a.txt")});
    // Copying from the pane leaves out the marker format that a copy from the list adds.
    EXPECT_FALSE(clipboard.hasFormat(platform::ClipboardFormat::Marker));
}

TEST_F(FileClipsPageTest, SearchesTheClipsInTheirEncodingAndFindsTheNext)
{
    // Minutes 9, 8 and 7 list the clips as rows 0, 1 and 2; rows 0 and 2 hold café in different
    // encodings and cases, and row 1 holds tea.
    clip("1 Items (0 Folders, 1 Files)-1-1-aaaaaaaa.fcl", "\xEF\xBB\xBF/x/caf\xC3\xA9 1\r\n", 9);
    clip("1 Items (0 Folders, 1 Files)-1-1-bbbbbbbb.fcl", "/x/tea\r\n", 8);
    clip("1 Items (0 Folders, 1 Files)-1-1-cccccccc.fcl", "/x/CAF\xC9 2\r\n", 7);
    open();
    select(1);
    page->edtSearchFileClips->setText(QStringLiteral("café"));
    EXPECT_TRUE(page->btnSearchFileClips->isEnabled());
    searchWith([&] { page->btnSearchFileClips->click(); });
    // The search starts at the selected row 1, so the match in row 0 is passed over.
    EXPECT_EQ(page->lvFileClipsList->currentIndex().row(), 2) << "from the selected row on";
    EXPECT_EQ(page->PanePaths(), QStringList{QStringLiteral("/x/CAFÉ 2")});
    // After the search the button is off until the text changes again, which is why the text is
    // cleared and set again before the next search.
    EXPECT_FALSE(page->btnSearchFileClips->isEnabled());
    EXPECT_FALSE(page->btnSearchNextFileClip->isEnabled()) << "the last row";

    select(0);
    page->edtSearchFileClips->clear();
    page->edtSearchFileClips->setText(QStringLiteral("café"));
    searchWith([&] { page->btnSearchFileClips->click(); });
    EXPECT_EQ(page->lvFileClipsList->currentIndex().row(), 0);
    EXPECT_TRUE(page->btnSearchNextFileClip->isEnabled());
    // The first pane item that matched is selected.
    EXPECT_EQ(page->FileClipFiles->selectedRows(), QList<int>{0});
    // Searching on from row 0 skips row 1, which holds tea.
    searchWith([&] { page->SearchNextFileClip(); });
    EXPECT_EQ(page->lvFileClipsList->currentIndex().row(), 2);
}

TEST_F(FileClipsPageTest, RemovingAsksAndWritesOneNewClipOfTheRest)
{
    clip("3 Items (0 Folders, 3 Files)-3-3-abcdefgh.fcl", "/x/c\r\n/x/A\r\n/x/b\r\n", 1);
    open();
    const QStringList before = clipFiles();
    // The pane's ascending order puts "/x/A" first, so "/x/b" is row 1.
    page->FileClipFiles->selectRow(1, false);  // /x/b

    // Aborting the question writes nothing and keeps all three items.
    dialogs.answers = {platform::DialogButton::Abort};
    page->mFileClipEditRemove->trigger();
    EXPECT_EQ(clipFiles(), before);
    EXPECT_EQ(page->FileClipFiles->count(), 3);

    dialogs.answers = {platform::DialogButton::Yes};
    edit([&] { page->mFileClipEditRemove->trigger(); });
    EXPECT_EQ(dialogs.shown.last().text,
              "Do you really want to remove the\r\nselected file items from this FileClip?\r\n\r\nNote that the "
              "selected original files will\r\nnot be deleted or affected in any way.");
    EXPECT_EQ(dialogs.shown.last().buttons, (platform::DialogButtons{platform::DialogButton::Yes, platform::DialogButton::Abort}));
    const QString written = newClip(before);
    ASSERT_FALSE(written.isEmpty());
    // The new clip keeps the pane's order of the remaining paths, with the mark and CR LF.
    EXPECT_EQ(readTestFile(written), "\xEF\xBB\xBF/x/A\r\n/x/c\r\n");
    // None of the "/x" paths exist, so the new name counts 0 folders, 0 files and 0 bytes, while
    // the item count is 2.
    EXPECT_TRUE(QFileInfo(written).fileName().startsWith("2 Items (0 Folders, 0 Files)-0-0-"));
    // Editing writes a new clip and leaves the one edited in place.
    EXPECT_TRUE(QFile::exists(clipFolder() + before.first()));
}

TEST_F(FileClipsPageTest, RowsSelectedBottomUpAreRemovedAlike)
{
    clip("5 Items (0 Folders, 0 Files)-0-0-abcdefgh.fcl", "/x/1\r\n/x/2\r\n/x/3\r\n/x/4\r\n/x/5\r\n", 1);
    open();
    const QStringList before = clipFiles();
    QAbstractItemView* const view = page->FileClipFiles->itemView();
    view->clearSelection();
    for (const int row : {3, 1}) {
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ControlModifier,
                          view->visualRect(view->model()->index(row, 0)).center());
    }
    // The selected paths come in the order the rows were clicked, not in row order.
    ASSERT_EQ(page->SelectedPanePaths(), (QStringList{"/x/4", "/x/2"}));

    dialogs.answers = {platform::DialogButton::Yes};
    edit([&] { page->mFileClipEditRemove->trigger(); });
    EXPECT_EQ(page->PanePaths(), (QStringList{"/x/1", "/x/3", "/x/5"}));
    const QString written = newClip(before);
    ASSERT_FALSE(written.isEmpty());
    EXPECT_EQ(readTestFile(written), "\xEF\xBB\xBF/x/1\r\n/x/3\r\n/x/5\r\n");
}

// Numbers from 100000 up keep the same width, so the text order of the paths equals their number
// order.
QByteArray manyPaths(int count)
{
    QByteArray lines;
    for (int number = 0; number < count; ++number)
        lines += "/x/file " + QByteArray::number(100000 + number) + "\r\n";
    return lines;
}

TEST_F(FileClipsPageTest, ATemporaryListStaysInThePaneWhenTheClipsAreListedAgain)
{
    clip("1 Items (0 Folders, 1 Files)-1-1-abcdefgh.fcl", "/d/listed\r\n", 1);
    open();
    ASSERT_EQ(page->PanePaths(), QStringList{"/d/listed"});
    const QString list = programFolder() + "list.fcl";
    writeTestFile(list, "/home/a/temporary\r\n");
    QSignalSpy listed(page, &FileClipsPage::FileClipListLoaded);
    QSignalSpy shown(page, &FileClipsPage::FilePaneLoaded);

    // Listed again while the list is read, then once it is shown.
    page->ShowFileListInPane(list, {});
    page->LoadFileClipList();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !listed.isEmpty() && !shown.isEmpty(); }, 5000));
    // The pause gives any late replacement of the pane time to happen before the check.
    QTest::qWait(100);
    EXPECT_EQ(page->PanePaths(), QStringList{"/home/a/temporary"});
    page->LoadFileClipList();
    ASSERT_TRUE(listed.wait(5000));
    QTest::qWait(100);
    EXPECT_EQ(page->PanePaths(), QStringList{"/home/a/temporary"});

    // A clip the user selects is shown in its place.
    page->lvFileClipsList->setCurrentIndex(page->lvFileClipsList->model()->index(0, 0));
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->PanePaths() == QStringList{"/d/listed"}; }, 5000));
}

TEST_F(FileClipsPageTest, RemovingManyFilesTakesThemOutOfThePaneInOneStep)
{
    clip("300 Items (0 Folders, 0 Files)-0-0-abcdefgh.fcl", manyPaths(300), 1);
    open();
    ASSERT_EQ(page->FileClipFiles->count(), 300);
    // Selecting every third row from 0 takes 100 of the 300, leaving 200.
    for (int row = 0; row < 300; row += 3)
        page->FileClipFiles->selectRow(row, true);
    QAbstractItemModel* const model = page->FileClipFiles->itemView()->model();
    QSignalSpy rowsRemoved(model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy reset(model, &QAbstractItemModel::modelReset);
    dialogs.answers = {platform::DialogButton::Yes};
    page->mFileClipEditRemove->trigger();
    EXPECT_EQ(page->FileClipFiles->count(), 200);
    // The model signals either one removal of rows or one reset, never one per row.
    EXPECT_EQ(rowsRemoved.count() + reset.count(), 1);
    // Row 0, "/x/file 100000", was selected, so "/x/file 100001" comes first.
    EXPECT_EQ(page->PanePaths().first(), "/x/file 100001");
}

TEST_F(FileClipsPageTest, ThePaneScrollsToFilesBeyondItsEdge)
{
    clip("300 Items (0 Folders, 0 Files)-0-0-abcdefgh.fcl", manyPaths(300), 1);
    open();
    form->resize(800, 500);
    for (QToolButton* view : {page->btnIconView, page->btnReportView}) {
        view->click();
        QAbstractItemView* const items = page->FileClipFiles->itemView();
        EXPECT_NE(items->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff) << view->text().toStdString();
        EXPECT_TRUE(QTest::qWaitFor([&] { return items->verticalScrollBar()->isVisible(); }, 2000))
            << view->text().toStdString();
    }
}

TEST_F(FileClipsPageTest, ThePanesColumnHeaderChoosesTheColumnsShown)
{
    clip("1 Items (0 Folders, 1 Files)-1-1-abcdefgh.fcl", "/x/a\r\n", 1);
    open();
    page->btnReportView->click();
    auto* report = qobject_cast<QTreeView*>(page->FileClipFiles->itemView());
    ASSERT_NE(report, nullptr);
    QStringList offered;
    // The header's menu blocks while it is open, so a timer reads its items, triggers the third,
    // "Type", and closes it.
    QTimer::singleShot(50, [&] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            for (QAction* item : menu->actions())
                offered.append(item->text() + (item->isChecked() ? "+" : "-"));
            menu->actions().at(2)->trigger();
            menu->close();
        }
    });
    emit report->header()->customContextMenuRequested(QPoint(5, 5));
    EXPECT_EQ(offered, (QStringList{"Name+", "Size+", "Type+", "Date modified+"}));
    // Column 2 is the one that "Type" hid, and column 3 stays visible.
    EXPECT_TRUE(report->isColumnHidden(2));
    EXPECT_FALSE(report->isColumnHidden(3));
}

TEST_F(FileClipsPageTest, PastedAndAddedFilesAreAppendedWhenNoLineHoldsThem)
{
    clip("1 Items (0 Folders, 1 Files)-1-1-abcdefgh.fcl", "/d/a.txt.bak\r\n", 1);
    open();
    const QStringList before = clipFiles();

    platform::ClipboardContent content;
    content.files = QStringList{"/d/a.txt", "/d/a.txt.bak"};
    clipboard.setContent(content);
    // One press of Ctrl+V pastes once.
    page->FileClipFiles->itemView()->setFocus();
    // The clipboard holds "/d/a.txt", which is new, and "/d/a.txt.bak", which the clip already
    // holds, so only the first is appended.
    edit([&] { QTest::keyClick(page->FileClipFiles->itemView(), Qt::Key_V, Qt::ControlModifier); });
    // The short wait lets a second paste from the same key press happen, which newClip would then
    // catch as two new clips.
    QTest::qWait(50);
    const QString pasted = newClip(before);
    ASSERT_FALSE(pasted.isEmpty()) << clipFiles().join(", ").toStdString();
    EXPECT_EQ(readTestFile(pasted), "\xEF\xBB\xBF/d/a.txt.bak\r\n/d/a.txt\r\n");

    // Adding only what the clip holds writes nothing.
    page->FileOpenDlg = [] { return QStringList{"/d/a.txt.bak"}; };
    // Every chosen path is already held, so nothing is written and the count stays at the original
    // plus the pasted clip.
    page->mFileClipEditAdd->trigger();
    EXPECT_EQ(clipFiles().size(), 2);
    page->FileOpenDlg = [] { return QStringList{"/e/z", "/e/y"}; };
    edit([&] { page->mFileClipEditAdd->trigger(); });
    EXPECT_EQ(clipFiles().size(), 3);
}

TEST_F(FileClipsPageTest, PathsWithALineBreakAreLeftOutOfANewClipWithAWord)
{
    clip("1 Items (0 Folders, 1 Files)-1-1-abcdefgh.fcl", "/d/a\r\n", 1);
    writeTestFile(file("b"), "bb");
    open();
    const QStringList before = clipFiles();
    // Paths holding a line feed or a carriage return cannot be written as lines of the clip.
    page->FileOpenDlg = [&] { return QStringList{file("b"), "/e/two\nlines", "/e/carriage\rreturn"}; };
    edit([&] { page->mFileClipEditAdd->trigger(); });
    const QString written = newClip(before);
    ASSERT_FALSE(written.isEmpty());
    EXPECT_EQ(readTestFile(written), "\xEF\xBB\xBF/d/a\r\n" + file("b").toUtf8() + "\r\n");
    // Worked: "b" exists with 2 bytes and "/d/a" does not, so the new name counts 1 file and 2
    // bytes among its 2 items.
    EXPECT_TRUE(QFileInfo(written).fileName().startsWith("2 Items (0 Folders, 1 Files)-1-2-"))
        << QFileInfo(written).fileName().toStdString();
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown[0].kind, platform::DialogKind::Warning);
    // The warning lists each left-out path with its break shown as a blank.
    EXPECT_TRUE(dialogs.shown[0].text.endsWith(":\r\n/e/two lines\r\n/e/carriage return")) << dialogs.shown[0].text.toStdString();

    // Nothing left to write: the word alone.
    page->FileOpenDlg = [] { return QStringList{"/e/only\nthis"}; };
    // With no path left to write, only the warning is shown and no clip is written.
    page->mFileClipEditAdd->trigger();
    QTest::qWait(100);
    EXPECT_EQ(clipFiles().size(), 2);
    EXPECT_EQ(dialogs.shown.size(), 2);
}

TEST_F(FileClipsPageTest, ABigFolderIsCountedAwayFromTheWindowAndANewerEditReplacesItsCountKeepingIt)
{
    clip("1 Items (0 Folders, 1 Files)-1-1-abcdefgh.fcl", "/d/a\r\n", 1);
    writeBigFolder();
    open();
    const QStringList before = clipFiles();
    QSignalSpy written(page, &FileClipsPage::FileClipWritten);
    page->FileOpenDlg = [&] { return QStringList{file("big")}; };
    // Counting the big folder runs off the window's thread, so the pane shows a busy cursor and
    // nothing has been written yet.
    page->mFileClipEditAdd->trigger();
    EXPECT_EQ(page->FileClipFiles->cursor().shape(), Qt::BusyCursor) << "counting";
    EXPECT_TRUE(written.isEmpty()) << "the count goes on while the window runs";
    page->FileOpenDlg = [] { return QStringList{"/e/newer"}; };
    // A second edit during the count takes over the pending one: the single clip written holds the
    // big folder and "/e/newer".
    page->mFileClipEditAdd->trigger();
    ASSERT_TRUE(written.wait(5000));
    // The pause catches a second write from the first count, which must not come.
    QTest::qWait(200);
    EXPECT_EQ(written.count(), 1);
    const QString newer = newClip(before);
    ASSERT_FALSE(newer.isEmpty()) << clipFiles().join(", ").toStdString();
    EXPECT_EQ(readTestFile(newer), "\xEF\xBB\xBF/d/a\r\n" + file("big").toUtf8() + "\r\n/e/newer\r\n");
    EXPECT_EQ(page->FileClipFiles->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(FileClipsPageTest, AnEditOfAnotherClipLeavesOneStillCountingToBeWritten)
{
    clip("1 Items (0 Folders, 1 Files)-1-1-abcdefgh.fcl", "/d/a\r\n", 2);
    clip("1 Items (0 Folders, 1 Files)-1-1-ijklmnop.fcl", "/f/b\r\n", 1);
    writeBigFolder();
    open();
    const QStringList before = clipFiles();
    QSignalSpy written(page, &FileClipsPage::FileClipWritten);
    page->FileOpenDlg = [&] { return QStringList{file("big")}; };
    page->mFileClipEditAdd->trigger();
    EXPECT_TRUE(written.isEmpty()) << "the count goes on while the window runs";
    const QStringList firstPaths = page->PanePaths();
    // Another clip is selected while the first clip's count still runs.
    select(1);
    ASSERT_NE(page->PanePaths(), firstPaths);
    const QString second = page->PanePaths().value(0);
    page->FileOpenDlg = [] { return QStringList{"/e/other"}; };
    page->mFileClipEditAdd->trigger();
    // Both edits write a clip, one for each clip edited.
    ASSERT_TRUE(QTest::qWaitFor([&] { return written.count() == 2; }, 5000)) << written.count();

    QStringList contents;
    for (const QString& name : clipFiles()) {
        if (!before.contains(name))
            contents.append(QString::fromUtf8(readTestFile(clipFolder() + name).mid(3)));
    }
    // Sets are compared because the order in which the two clips are written is not fixed.
    EXPECT_EQ(QSet<QString>(contents.cbegin(), contents.cend()),
              (QSet<QString>{firstPaths.value(0) + "\r\n" + file("big") + "\r\n", second + "\r\n/e/other\r\n"}));
    EXPECT_EQ(page->FileClipFiles->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(FileClipsPageTest, FilesAddedWhileARemovalStillCountsKeepTheRemovedRowsOut)
{
    writeBigFolder();
    clip("2 Items (1 Folders, 3000 Files)-3000-3001-abcdefgh.fcl", "/d/a\r\n/d/b\r\n" + file("big").toUtf8() + "\r\n", 1);
    open();
    const QStringList before = clipFiles();
    const qsizetype removedRow = page->PanePaths().indexOf("/d/a");
    ASSERT_GE(removedRow, 0);
    page->FileClipFiles->selectRow(int(removedRow), false);
    QSignalSpy written(page, &FileClipsPage::FileClipWritten);
    dialogs.answers = {platform::DialogButton::Yes};
    // The clip holds the big folder's path, so the removal counts it too and is not written at
    // once.
    page->mFileClipEditRemove->trigger();
    EXPECT_TRUE(written.isEmpty()) << "the removal still counts the big folder";
    page->FileOpenDlg = [] { return QStringList{"/e/newer"}; };
    // The add made during that count must keep "/d/a" out, keep the other lines, and put
    // "/e/newer" last.
    page->mFileClipEditAdd->trigger();
    ASSERT_TRUE(written.wait(5000));
    QTest::qWait(200);
    EXPECT_EQ(written.count(), 1);
    const QString newer = newClip(before);
    ASSERT_FALSE(newer.isEmpty()) << clipFiles().join(", ").toStdString();
    const QByteArray content = readTestFile(newer);
    ASSERT_TRUE(content.startsWith("\xEF\xBB\xBF"));
    const QStringList lines = QString::fromUtf8(content.mid(3)).split("\r\n", Qt::SkipEmptyParts);
    EXPECT_FALSE(lines.contains("/d/a")) << lines.join(", ").toStdString();
    EXPECT_TRUE(lines.contains("/d/b")) << lines.join(", ").toStdString();
    EXPECT_TRUE(lines.contains(file("big"))) << lines.join(", ").toStdString();
    EXPECT_EQ(lines.last(), "/e/newer");
}

TEST_F(FileClipsPageTest, TheEditMenuOffersWhatTheSelectionAllows)
{
    clip("2 Items (0 Folders, 2 Files)-2-2-abcdefgh.fcl", "/x/a\r\n/y/b\r\n", 1);
    open();
    // Sending aboutToShow lets the menu set which actions are on without opening it.
    const auto popup = [&] { emit page->pmFileClipEdit->aboutToShow(); };
    popup();
    // The fake clipboard holds no files yet, so pasting is off.
    EXPECT_FALSE(page->mFileClipEditPaste->isEnabled());
    EXPECT_TRUE(page->mFileClipEditAdd->isEnabled());
    EXPECT_FALSE(page->mFileClipEditRemove->isEnabled());
    EXPECT_FALSE(page->mFileClipEditExploreSelectedFiles->isEnabled());
    page->FileClipFiles->selectRow(0, false);
    popup();
    EXPECT_TRUE(page->mFileClipEditRemove->isEnabled());
    EXPECT_TRUE(page->mFileClipEditExploreSelectedFiles->isEnabled());
    page->FileClipFiles->selectRow(1, true);
    popup();
    // Removing is off once every item is selected, and exploring is off when the selection spans
    // two folders.
    EXPECT_FALSE(page->mFileClipEditRemove->isEnabled()) << "every item selected";
    EXPECT_FALSE(page->mFileClipEditExploreSelectedFiles->isEnabled()) << "two folders";
    platform::ClipboardContent content;
    content.files = QStringList{"/z"};
    clipboard.setContent(content);
    popup();
    EXPECT_TRUE(page->mFileClipEditPaste->isEnabled());
}

TEST_F(FileClipsPageTest, ARightPressSelectsTheItemUnderItOrOpensTheEditMenu)
{
    clip("2 Items (0 Folders, 2 Files)-2-2-abcdefgh.fcl", "/x/a\r\n/x/b\r\n", 1);
    open();
    QAbstractItemView* const view = page->FileClipFiles->itemView();
    page->FileClipFiles->selectRow(0, false);
    // A right press on another item adds it to the selection and opens no menu.
    QTest::mousePress(view->viewport(), Qt::RightButton, {}, view->visualRect(view->model()->index(1, 0)).center());
    EXPECT_EQ(page->FileClipFiles->selectedRows().size(), 2) << "added to the selection";
    EXPECT_FALSE(page->pmFileClipEdit->isVisible());
    // A right press on empty space opens the edit menu.
    QTest::mousePress(view->viewport(), Qt::RightButton, {}, view->viewport()->rect().bottomRight() - QPoint(5, 5));
    EXPECT_TRUE(page->pmFileClipEdit->isVisible());
    page->pmFileClipEdit->hide();

    // Without exactly one clip selected, or on another page, the press does nothing.
    page->lvFileClipsList->selectionModel()->clear();
    page->FileClipFiles->selectRow(0, false);
    QTest::mousePress(view->viewport(), Qt::RightButton, {}, view->visualRect(view->model()->index(1, 0)).center());
    QTest::mousePress(view->viewport(), Qt::RightButton, {}, view->viewport()->rect().bottomRight() - QPoint(5, 5));
    EXPECT_FALSE(page->pmFileClipEdit->isVisible());
    select(0);
    // Page 0 is another page, where the press opens nothing.
    form->pagerHistory->setCurrentIndex(0);
    QTest::mousePress(view->viewport(), Qt::RightButton, {}, view->viewport()->rect().bottomRight() - QPoint(5, 5));
    EXPECT_FALSE(page->pmFileClipEdit->isVisible());
}

TEST_F(FileClipsPageTest, ExploringFilesOfSeveralFoldersExplainsWhy)
{
    clip("2 Items (0 Folders, 2 Files)-2-2-abcdefgh.fcl", "/x/a\r\n/y/b\r\n", 1);
    open();
    page->mOpenInFileManager->trigger();
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_TRUE(dialogs.shown[0].text.startsWith("The files in this File Clip are from different directories."));
}

// Return on a clip whose files the pane cannot show says why, once: as selecting a
// clip that cannot be read did, or that the clip is gone. The window stays.
TEST_F(FileClipsPageTest, ReturnOnAClipThatCannotBeReadSaysWhyOnceAndTheWindowStays)
{
    if (passesFileModes())
        return runBoundByFileModes();
    const QString name = "1 Items (0 Folders, 1 Files)-1-1-abcdefgh.fcl";
    // Older than the clip that the list shows first.
    const auto paths = [&](const QString&) { return !clip(name, (file("a.txt") + "\r\n").toUtf8(), 1).isEmpty(); };
    const auto cannotOpen = [&](const char* reason) {
        return "Cannot open file \"" + clipFolder() + name + "\". " + reason;
    };
    const struct {
        const char* what;
        std::function<bool(const QString& clip)> make;
        QString message;
    } cases[] = {
        {"a link that leads nowhere", [](const QString& path) { return QFile::link(path + ".gone", path); },
         cannotOpen("No such file or directory")},
        {"a link to itself", [](const QString& path) { return QFile::link(path, path); },
         cannotOpen("Too many levels of symbolic links")},
        {"a clip nobody may read", [&](const QString& path) { return paths(path) && QFile::setPermissions(path, {}); },
         cannotOpen("Permission denied")},
        // Selected after it went, before the list followed its folder.
        {"a clip removed before it was selected", paths, "This Clip does not exist anymore!"},
    };
    ASSERT_TRUE(writeTestFile(file("a.txt"), "a"));
    for (const auto& example : cases) {
        SCOPED_TRACE(example.what);
        QDir(clipFolder()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(clipFolder()));
        ASSERT_TRUE(example.make(clipFolder() + name));
        // The two link cases and the permission case cannot be opened; only the removed case can.
        const bool readable = QFile(clipFolder() + name).open(QIODevice::ReadOnly);
        // A newer clip is shown first when the one of the case is selected later.
        if (readable)
            clip("1 Items (0 Folders, 1 Files)-1-1-newer222.fcl", (file("a.txt") + "\r\n").toUtf8(), 59);
        dialogs.shown.clear();
        ASSERT_NO_FATAL_FAILURE(open());
        if (readable) {
            // Removed only after listing, so selecting row 1 finds the clip gone.
            ASSERT_TRUE(QFile::remove(clipFolder() + name));
            select(1);
        } else {
            // Selected as the list shows it, it said why already.
            ASSERT_EQ(dialogs.shown.size(), 1);
        }
        ASSERT_TRUE(page->PanePaths().isEmpty());
        // The empty pane says why too.
        EXPECT_EQ(page->lblFilesInfo->text(), " " + example.message);
        // Return must add exactly one dialog to those already shown, with the same message as the
        // pane.
        const qsizetype before = dialogs.shown.size();

        page->lvFileClipsList->setFocus();
        QTest::keyClick(page->lvFileClipsList, Qt::Key_Return);
        ASSERT_EQ(dialogs.shown.size(), before + 1);
        EXPECT_EQ(dialogs.shown.last().kind, platform::DialogKind::Error);
        EXPECT_EQ(dialogs.shown.last().text, example.message);
        EXPECT_TRUE(form->isVisible() && !form->isMinimized());
        EXPECT_EQ(form->pagerHistory->currentWidget(), page);
        // Each case opens its own window, so it is closed before the next case rewrites the
        // folder.
        terminate(*form);
        form.reset();
    }
}

// Return on a clip whose files, or whose folder, went says so, once, instead of
// opening the file manager on nothing; so does exploring the selected files.
TEST_F(FileClipsPageTest, ExploringFilesThatAreGoneSaysSoOnce)
{
    ASSERT_TRUE(QDir().mkpath(file("kept")));
    const struct {
        const char* what;
        QByteArray paths;
        QString message;
    } cases[] = {
        {"a file gone", (file("kept/gone.txt") + "\r\n").toUtf8(), "This File-Object does not exist anymore!"},
        {"all files gone", (file("kept/a.txt") + "\r\n" + file("kept/b.txt") + "\r\n").toUtf8(),
         "These File-Objects do not exist anymore!"},
        {"their folder gone", (file("gone/a.txt") + "\r\n" + file("gone/b.txt") + "\r\n").toUtf8(),
         "This directory does not exist anymore:\r\n\r\n" + file("gone")},
    };
    for (const auto& example : cases) {
        SCOPED_TRACE(example.what);
        QDir(clipFolder()).removeRecursively();
        clip("2 Items (0 Folders, 2 Files)-2-2-abcdefgh.fcl", example.paths, 1);
        ASSERT_NO_FATAL_FAILURE(open());
        ASSERT_FALSE(page->PanePaths().isEmpty());
        const auto explore = [&](const std::function<void()>& start) {
            dialogs.shown.clear();
            start();
            // The message may come after a check away from the window; the pause then catches any
            // second dialog.
            ASSERT_TRUE(QTest::qWaitFor([&] { return !dialogs.shown.isEmpty(); }, 5000));
            QTest::qWait(100);
            ASSERT_EQ(dialogs.shown.size(), 1);
            EXPECT_EQ(dialogs.shown[0].kind, platform::DialogKind::Error);
            EXPECT_EQ(dialogs.shown[0].text, example.message);
            EXPECT_TRUE(form->isVisible() && !form->isMinimized());
            EXPECT_EQ(form->pagerHistory->currentWidget(), page);
        };
        page->lvFileClipsList->setFocus();
        explore([&] { QTest::keyClick(page->lvFileClipsList, Qt::Key_Return); });
        // All pane items are selected before exploring them through the edit menu.
        for (int row = 0; row < page->FileClipFiles->count(); ++row)
            page->FileClipFiles->selectRow(row, true);
        explore([&] { page->mFileClipEditExploreSelectedFiles->trigger(); });
        terminate(*form);
        form.reset();
    }
}

TEST_F(FileClipsPageTest, AnEmptyFolderListsNothingAndAnUnreadableOneSaysSo)
{
    if (passesFileModes())
        return runBoundByFileModes();
    open();
    EXPECT_EQ(page->lvFileClipsList->model()->rowCount(), 0);
    EXPECT_EQ(form->pagerHistory->tabText(form->pagerHistory->indexOf(page)), "0 File Clips");
    EXPECT_TRUE(dialogs.shown.isEmpty());

    // Without any permissions the folder cannot be listed, so loading it fails with a message.
    QFile(clipFolder()).setPermissions({});
    QSignalSpy loaded(page, &FileClipsPage::FileClipListLoaded);
    page->LoadFileClipList();
    ASSERT_TRUE(loaded.wait(5000));
    // Restored so that later cleanup of the program folder can reach the clip folder.
    QFile(clipFolder()).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown[0].text, "Failed Reading FileClips List");
}

}  // namespace
