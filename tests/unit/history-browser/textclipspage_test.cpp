/*
 * Drives a TextClipsPage over a QStandardItemModel of clip rows whose files live in a temporary
 * folder, and checks the search inside clips and the caption dialog. AddClip writes a file and
 * appends its row. Search starts a search or a find-next and waits for searchFinished. SelectedRow
 * and SelectedPath read back what ended up selected. Several tests change the model while a search
 * runs (through the meanwhile callback) or while the modal caption dialog is open (from a
 * zero-delay timer), to check that results stay with the clip's path rather than its old row.
 */
#include "history-browser/jamfilelist.h"
#include "history-browser/textclipcaptioninputdialog.h"
#include "history-browser/textclipeditor.h"
#include "history-browser/textclipsearch.h"
#include "history-browser/textclipspage.h"

#include "common/clipfiles.h"
#include "platform/clipboard/fakeclipboard.h"
#include "platform/dialogs/dialogs.h"

#include "tests/support/testfiles.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>

namespace {

// The text clip list as the page's search and caption dialog read it: caption,
// document, size, program and modified, with the path under the list's path role.
class TextClipsPageTest : public ::testing::Test {
protected:
    // page_ is declared last, so clipboard_ and zoom_ already exist when it is built. By C++
    // member order it is also destroyed first, before model_ and dir_.
    TextClipsPageTest() : page_(clipboard_, zoom_)
    {
        // Message boxes go to the scripted service and are recorded in dialogs_.shown instead of
        // blocking. The destructor unsets the service, so later tests do not reach this fixture's
        // object.
        platform::setMessageDialogService(&dialogs_);
        // The page's list shows the fixture's model, so tests add, move, sort and remove rows
        // directly.
        page_.JamFileListTextClips->setModel(&model_);
        page_.resize(900, 500);
        page_.show();
    }
    ~TextClipsPageTest() override { platform::setMessageDialogService(nullptr); }

    // Only column 0 carries the file path, under TJamFileList::PathRole; the other columns hold
    // display text. The size, program and modified texts are the same for every row. document
    // fills column 1, which the sort test orders by. The absolute path is returned so tests can
    // compare it with SelectedPath or reread the file.
    QString AddClip(const char* name, const QByteArray& content, const QString& caption,
                    const QString& document = "document")
    {
        const QString path = dir_.filePath(name);
        writeTestFile(path, content);
        QList<QStandardItem*> row{new QStandardItem(caption), new QStandardItem(document), new QStandardItem("1 KB"),
                                  new QStandardItem("PROG"), new QStandardItem("today")};
        row[0]->setData(path, TJamFileList::PathRole);
        model_.appendRow(row);
        return path;
    }

    // meanwhile runs after the search has started and before its result is shown.
    int Search(const QString& term, bool next, const std::function<void()>& meanwhile = {})
    {
        // Both search entry points read the term from the search box, so it is set first. The spy
        // is made before the call so that a result emitted during the call is not missed.
        page_.edtSearchInClips->setText(term);
        QSignalSpy finished(page_.textClipSearch, &TextClipSearch::searchFinished);
        if (next)
            page_.textClipSearch->FindNextInsideTextClips();
        else
            page_.textClipSearch->SearchInsideTextClips(false);
        // The callback runs after the search call returns and before the spy is waited on, so a
        // model change lands while the search is still in progress.
        if (meanwhile)
            meanwhile();
        // isEmpty covers a result that arrived during the call; otherwise the wait lasts up to 5
        // s. -2 marks a timeout and is kept apart from the -1 that the search reports when nothing
        // matches. The first signal argument is the row found.
        if (finished.isEmpty() && !finished.wait(5000))
            return -2;
        return finished.at(0).at(0).toInt();
    }

    // Gives -1 unless exactly one row is selected, so an empty or multiple selection never passes
    // as row 0.
    int SelectedRow() const
    {
        const QModelIndexList rows = page_.JamFileListTextClips->selectionModel()->selectedRows();
        return rows.size() == 1 ? rows[0].row() : -1;
    }

    // Compares by path; used where rows move while a search or dialog runs.
    QString SelectedPath() const
    {
        const QStringList paths = page_.JamFileListTextClips->selectedPaths();
        return paths.size() == 1 ? paths[0] : QString();
    }

    // Declared first, so the temporary folder and its clip files are removed last, after page_ and
    // model_.
    QTemporaryDir dir_;
    platform::FakeClipboard clipboard_;
    platform::ScriptedDialogs dialogs_;
    int zoom_ = 0;
    QStandardItemModel model_;
    TextClipsPage page_;
};

TEST_F(TextClipsPageTest, SearchSelectsTheNextMatchingClipAndTheTermInTheEditor)
{
    AddClip("0.txt", "nothing", "zero");
    AddClip("1.txt", "a Needle here", "one");
    AddClip("2.txt", "other", "two");
    AddClip("3.txt", "needle again", "three");
    // No term has been typed yet, so the search button is off.
    EXPECT_FALSE(page_.btnSearchInsideTextClips->isEnabled());
    // Matching ignores case: "needle" finds row 1's "Needle", and the editor selects the text as
    // the clip spells it.
    EXPECT_EQ(Search("needle", false), 1);
    EXPECT_EQ(SelectedRow(), 1);
    EXPECT_EQ(page_.textEditor->RVE->textCursor().selectedText(), "Needle");
    EXPECT_TRUE(page_.btnContinueSearchInsideTextClips->isEnabled());
    // Find next starts below row 1, skips row 2, which has no match, and stops at row 3.
    EXPECT_EQ(Search("needle", true), 3);
    // The last row: nothing follows, so Find next is off and does nothing.
    EXPECT_FALSE(page_.btnContinueSearchInsideTextClips->isEnabled());
}

TEST_F(TextClipsPageTest, AListSortedWhileTheSearchRunsShowsTheMatchingClipAndFindNextGoesOnBelowIt)
{
    const QString first = AddClip("a.txt", "a needle", "a", "2");
    const QString second = AddClip("b.txt", "needle too", "b", "3");
    AddClip("c.txt", "other", "c", "1");
    // The user sorts by document while the search runs: c, a, b.
    EXPECT_EQ(Search("needle", false, [this] { model_.sort(1); }), 1);
    // Row 1 is where a.txt stands after the sort (c, a, b), not the row 0 it had when the search
    // began; the selection follows the clip, not its old row.
    EXPECT_EQ(SelectedPath(), first);
    EXPECT_EQ(page_.textEditor->RVE->textCursor().selectedText(), "needle");
    ASSERT_TRUE(page_.btnContinueSearchInsideTextClips->isEnabled());
    // Continuing from a.txt's new row 1 reaches b.txt at row 2.
    EXPECT_EQ(Search("needle", true), 2);
    EXPECT_EQ(SelectedPath(), second);
}

TEST_F(TextClipsPageTest, AClipThatLeftTheListWhileTheSearchRanIsNoResult)
{
    AddClip("a.txt", "a needle", "a");
    AddClip("b.txt", "other", "b");
    page_.JamFileListTextClips->setCurrentIndex(model_.index(0, 0));
    // Row 0 is current and is the only clip with the term. Once it is removed during the search,
    // the result is -1 and the editor shows no selected text.
    EXPECT_EQ(Search("needle", false, [this] { model_.removeRow(0); }), -1);
    EXPECT_TRUE(page_.textEditor->RVE->textCursor().selectedText().isEmpty());
}

TEST_F(TextClipsPageTest, NoMatchKeepsTheSelectionAndTurnsFindNextOff)
{
    AddClip("0.txt", "text", "zero");
    AddClip("1.txt", "text", "one");
    page_.JamFileListTextClips->setCurrentIndex(model_.index(0, 0));
    // With no match the current row 0 stays selected.
    EXPECT_EQ(Search("absent", false), -1);
    EXPECT_EQ(SelectedRow(), 0);
    EXPECT_FALSE(page_.btnContinueSearchInsideTextClips->isEnabled());
    // ResetSearch empties the search box, and with an empty box the search button is off again.
    page_.textClipSearch->ResetSearch();
    EXPECT_TRUE(page_.edtSearchInClips->text().isEmpty());
    EXPECT_FALSE(page_.btnSearchInsideTextClips->isEnabled());
}

TEST_F(TextClipsPageTest, ANewCaptionChangesTheRowAndOnlyTheCaptionBytes)
{
    // rest, the program header and body, must come back byte for byte; only the text between
    // CaptionMarker and its CRLF may change.
    const QByteArray rest = ClipFiles::ProgramMarker.toLatin1() + "PROG\r\nbody";
    const QString path = AddClip("clip.txt", ClipFiles::CaptionMarker.toLatin1() + "Old\r\n" + rest, "Old");
    page_.JamFileListTextClips->setCurrentIndex(model_.index(0, 0));
    // The clip is loaded into the editor before the dialog opens; the dialog then shows a word
    // count of 1 and the program PROG.
    page_.textEditor->ShowTextClip(path);
    // EditTextClipCaption returns only when its dialog closes, so the dialog is driven from a
    // zero-delay timer that fires inside its event loop.
    QTimer::singleShot(0, [this] {
        TformTextClipCaptionInputDialog* dialog = page_.formTextClipCaptionInputDialog;
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->lblWordCount->text(), "1 words");
        EXPECT_EQ(dialog->edtProgram->text(), "PROG");
        // A caption of blanks only keeps OK off. The accepted caption is trimmed, so " New caption
        // " is stored as "New caption" in both the row and the file.
        dialog->edtCaption->setText("   ");
        EXPECT_FALSE(dialog->btnOK->isEnabled());
        dialog->edtCaption->setText(" New caption ");
        dialog->btnOK->click();
    });
    page_.EditTextClipCaption();
    EXPECT_EQ(model_.index(0, 0).data().toString(), "New caption");
    EXPECT_EQ(readTestFile(path), ClipFiles::CaptionMarker.toLatin1() + "New caption\r\n" + rest);
}

TEST_F(TextClipsPageTest, ANewCaptionGoesToTheClipOfTheDialogWhereverItsRowIsNow)
{
    const QByteArray header = ClipFiles::CaptionMarker.toLatin1();
    const QString path = AddClip("clip.txt", header + "Old\r\nbody", "Old");
    page_.JamFileListTextClips->setCurrentIndex(model_.index(0, 0));
    // A clip appended and moved to row 0 pushes the edited clip to row 1 while the dialog is open.
    // The caption must still reach clip.txt and row 1, arrived.txt must stay untouched, and the
    // selection must stay on clip.txt.
    QTimer::singleShot(0, [this, header] {
        // A clip arrives while the dialog is open and is listed on top.
        AddClip("arrived.txt", header + "Arrived\r\nnew", "Arrived");
        model_.insertRow(0, model_.takeRow(model_.rowCount() - 1));
        page_.formTextClipCaptionInputDialog->edtCaption->setText("New");
        page_.formTextClipCaptionInputDialog->btnOK->click();
    });
    page_.EditTextClipCaption();
    EXPECT_EQ(readTestFile(path), header + "New\r\nbody");
    EXPECT_EQ(readTestFile(dir_.filePath("arrived.txt")), header + "Arrived\r\nnew");
    EXPECT_EQ(model_.index(0, 0).data().toString(), "Arrived");
    EXPECT_EQ(model_.index(1, 0).data().toString(), "New");
    EXPECT_EQ(SelectedPath(), path);
}

TEST_F(TextClipsPageTest, ANewCaptionForAClipThatLeftTheListMeanwhileWritesNothing)
{
    const QByteArray content = ClipFiles::CaptionMarker.toLatin1() + "Old\r\nbody";
    const QString path = AddClip("clip.txt", content, "Old");
    AddClip("other.txt", "other", "Other");
    page_.JamFileListTextClips->setCurrentIndex(model_.index(0, 0));
    // Removing row 0 takes the edited clip out of the list. clip.txt keeps its content, and
    // other.txt, now at row 0, must not receive the caption.
    QTimer::singleShot(0, [this] {
        model_.removeRow(0);
        page_.formTextClipCaptionInputDialog->edtCaption->setText("New");
        page_.formTextClipCaptionInputDialog->btnOK->click();
    });
    page_.EditTextClipCaption();
    EXPECT_EQ(readTestFile(path), content);
    EXPECT_EQ(readTestFile(dir_.filePath("other.txt")), "other");
    EXPECT_EQ(model_.index(0, 0).data().toString(), "Other");
}

// The list shows what the clip file holds: a caption that could not be written is
// told of and not shown.
TEST_F(TextClipsPageTest, ANewCaptionThatCannotBeWrittenSaysWhyAndLeavesTheRow)
{
    const QByteArray content = "not the rich text its name promises";
    // The .rtf name on content that is not rich text is what makes the write fail. Exactly one
    // message is shown, and it names the path.
    const QString path = AddClip("clip.rtf", content, "Old");
    page_.JamFileListTextClips->setCurrentIndex(model_.index(0, 0));
    QTimer::singleShot(0, [this] {
        page_.formTextClipCaptionInputDialog->edtCaption->setText("New");
        page_.formTextClipCaptionInputDialog->btnOK->click();
    });
    page_.EditTextClipCaption();
    ASSERT_EQ(dialogs_.shown.size(), 1);
    EXPECT_TRUE(dialogs_.shown[0].text.contains(path)) << dialogs_.shown[0].text.toStdString();
    EXPECT_EQ(model_.index(0, 0).data().toString(), "Old");
    EXPECT_EQ(readTestFile(path), content);
}

TEST_F(TextClipsPageTest, AnUnchangedCaptionWritesNothing)
{
    const QByteArray content = "plain text without header";
    const QString path = AddClip("clip.txt", content, "Same");
    page_.JamFileListTextClips->setCurrentIndex(model_.index(0, 0));
    QTimer::singleShot(0, [this] {
        // "  Same " trims to the row's caption, so nothing is written, even though the file has no
        // caption header.
        page_.formTextClipCaptionInputDialog->edtCaption->setText("  Same ");
        page_.formTextClipCaptionInputDialog->btnOK->click();
    });
    page_.EditTextClipCaption();
    EXPECT_EQ(readTestFile(path), content);
}

}  // namespace
