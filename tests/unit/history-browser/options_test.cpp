/*
 * Tests how the history browser reads, shows and writes its options and layout through the
 * BrowserTest fixture. writeSettings lays down an ini file and start builds a form from it.
 * terminate ends the form, after which settings reads back what is on disk. The cases cover
 * defaults, garbled and out-of-range values, hotkey filtering, failures reported through recorded
 * dialogs, the day-count mode and the last-check text. Column and panel widths are covered as
 * well, along with the pure readers BrowserOptions::read and BrowserLayout::read.
 */
#include "tests/unit/history-browser/browserfixture.h"

#include "history-browser/boldtabbar.h"
#include "history-browser/browseroptions.h"
#include "history-browser/fileclipspage.h"
#include "history-browser/hotkeyedit.h"
#include "history-browser/optionspage.h"
#include "history-browser/pictureclipspage.h"
#include "history-browser/textclipspage.h"
#include "history-browser/jamfilelist.h"
#include "platform/clock/dosdatetime.h"

#include <QCheckBox>
#include <QFontComboBox>
#include <QLabel>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QSplitter>
#include <QStandardItemModel>

#include <gtest/gtest.h>

namespace {

using Written = QList<std::pair<QString, QString>>;

// Pairs every key of a section with its value in file order, so a test pins both which keys are
// written and their order.
Written written(const platform::IniDocument& settings, const QString& section)
{
    Written pairs;
    for (const QString& key : settings.keys(section))
        pairs.append({key, settings.readString(section, key, "missing")});
    return pairs;
}

using OptionsTest = BrowserTest;

TEST_F(OptionsTest, AnEmptyIniGivesTheDefaultsAndTheCloseWritesThem)
{
    auto form = start();
    const OptionsPage& page = *form->pageOptions;
    EXPECT_EQ(page.lblTextClipsListFontSample->font().family(), "Tahoma");
    EXPECT_EQ(page.lblTextClipsListFontSample->font().pointSize(), 9);
    EXPECT_EQ(form->pageTextClips->JamFileListTextClips->font().family(), "Tahoma");
    EXPECT_EQ(form->pagePicClips->atbThumbnailSize->value(), 2);
    // Checked by default, yet the close writes no HideTaskbarIcon key, as the list below shows.
    EXPECT_TRUE(page.chkHideTaskbarIcon->isChecked());
    EXPECT_EQ(page.hkGlobalHotkey->HotKey(), 0);
    EXPECT_EQ(page.hkSendKeys->HotKey(), 0);
    EXPECT_TRUE(page.chkMinimizeWithEsc->isChecked());
    EXPECT_FALSE(page.chkCloseButtonAlwaysMinimizes->isChecked());
    EXPECT_TRUE(page.rbGlobPupupClipboard->isChecked());
    EXPECT_FALSE(page.rbGlobPupupKeyboard->isChecked());
    EXPECT_EQ(form->state().TextEditorZoom, 0);
    EXPECT_EQ(page.TextEditorProportionalFont->currentText(), "");
    EXPECT_EQ(page.TextEditorMonospaceFont->currentText(), "");
    EXPECT_TRUE(form->pageTextClips->mFontProportional->isChecked());
    EXPECT_TRUE(page.rbCheckProgramStart->isChecked());
    EXPECT_FALSE(page.spCheckDays->isEnabled());
    EXPECT_EQ(page.spCheckDays->value(), 2);
    // With no stored moment the tooltip says Never.
    EXPECT_EQ(page.lblCheckNow->toolTip(), "Last time checked: Never");
    EXPECT_TRUE(page.chkPropagateExternalChanges->isChecked());
    EXPECT_EQ(page.spedtMaxTextClips->value(), 100);
    EXPECT_EQ(page.spedtMaxImageClips->value(), 75);
    EXPECT_EQ(page.spedtMaxFileClips->value(), 50);
    // A clean start raises no dialog.
    EXPECT_TRUE(dialogs.shown.isEmpty());

    // The close writes the three sections whose keys and order are pinned below.
    terminate(*form);
    const platform::IniDocument saved = settings();
    EXPECT_EQ(written(saved, "HistoryBrowserOptions"), (Written{{"ImageClipsThumbnailSize", "2"},
                                                                {"GlobalHotkeyShowHB", "0"},
                                                                {"GlobalHotkeyShowPopup", "0"},
                                                                {"MiniMizeWithEsc", "1"},
                                                                {"CloseBtnMinimizes", "0"},
                                                                {"TextEditorZoom", "0"},
                                                                {"TextEditorFontType", "Proportional"},
                                                                {"CustomProportionalFont", ""},
                                                                {"CustomMonospacedFont", ""},
                                                                {"AutoCheckVersion", "1"},
                                                                {"PropExtChanges", "1"}}));
    EXPECT_EQ(written(saved, "General"),
              (Written{{"MaxTextClips", "100"}, {"MaxImageClips", "75"}, {"MaxFileClips", "50"}}));
    // Five text-list column widths and one file-list column width are saved, next to the two panel
    // widths.
    EXPECT_EQ(saved.keys("HistoryBrowserSettings"),
              (QStringList{"TextClipsWidth", "TextClipsColumnWidthName", "TextClipsColumnWidthCol2",
                           "TextClipsColumnWidthCol3", "TextClipsColumnWidthCol4", "TextClipsColumnWidthCol5",
                           "FileClipsWidth", "FileClipsColumnWidthName"}));
    // The window state is saved too, as a section whose keys this test does not pin.
    EXPECT_TRUE(saved.hasSection("HistoryBrowserWdwState"));
}

TEST_F(OptionsTest, AChangeIsWrittenSoonAfterWhileTheWindowStaysOpen)
{
    auto form = start();
    form->show();
    form->pageOptions->spedtMaxTextClips->setValue(500);
    form->pageOptions->chkCloseButtonAlwaysMinimizes->setChecked(true);
    // Polls the file for up to 5000 ms rather than sleeping a fixed time.
    EXPECT_TRUE(QTest::qWaitFor([&] { return settings().readString("General", "MaxTextClips", "") == "500"; }, 5000));
    // Changes are saved without a close, and the save carries the other options and the window
    // state along with them.
    EXPECT_EQ(settings().readString("HistoryBrowserOptions", "CloseBtnMinimizes", ""), "1");
    EXPECT_TRUE(settings().hasSection("HistoryBrowserWdwState"));
    EXPECT_TRUE(form->isVisible());
}

TEST_F(OptionsTest, GarbledValuesGiveDefaultsAndOutOfRangeValuesTheNearestBound)
{
    // A line of junk bytes sits among valid keys; the General section after it is still read.
    writeSettings("[HistoryBrowserOptions]\r\n"
                  "ImageClipsThumbnailSize=big\r\nHideTaskbarIcon=\r\nMiniMizeWithEsc=0\r\nCloseBtnMinimizes=7\r\n"
                  "GlobalHotkeyShowHB=115525\r\nGlobalHotkeyShowPopup=x\r\nTextEditorZoom=1.5\r\n"
                  "TextEditorFontType=monospaced\r\nAutoCheckVersion=7\r\nAutoCheckVDays=9\r\nAutoCheckLastDate=5\r\n"
                  "PropExtChanges=no\r\n\x01\xff junk\r\n"
                  "[General]\r\nMaxTextClips=5\r\nMaxImageClips=5000\r\nMaxFileClips=abc\r\n");
    auto form = start();
    const OptionsPage& page = *form->pageOptions;
    // "big" is no number, so the default size 2 stays.
    EXPECT_EQ(form->pagePicClips->atbThumbnailSize->value(), 2);
    // The empty value keeps the default, checked. The close writes no such key, so the saved file
    // still holds it empty.
    EXPECT_TRUE(page.chkHideTaskbarIcon->isChecked());
    EXPECT_FALSE(page.chkMinimizeWithEsc->isChecked());
    // The stored 7 reads as checked.
    EXPECT_TRUE(page.chkCloseButtonAlwaysMinimizes->isChecked());
    // A hotkey keeps its low 16 bits: Ctrl+Alt+E and two bits the field does not show.
    EXPECT_EQ(page.hkGlobalHotkey->HotKey(), 115525 & 0xFFFF);
    EXPECT_EQ(page.hkSendKeys->HotKey(), 0);
    // "monospaced" in lower case does not select the monospace font.
    EXPECT_TRUE(form->pageTextClips->mFontProportional->isChecked());
    // Mode 7 is out of range and falls back to the program-start mode, saved as 1.
    EXPECT_TRUE(page.rbCheckProgramStart->isChecked());
    // A stored moment that is no date is shown as never checked.
    EXPECT_EQ(page.lblCheckNow->toolTip(), "Last time checked: Never");
    EXPECT_TRUE(page.chkPropagateExternalChanges->isChecked());
    // 5 is raised to the lower bound 10, 5000 is lowered to the upper bound 1000, and "abc" keeps
    // the default 50.
    EXPECT_EQ(page.spedtMaxTextClips->value(), 10);
    EXPECT_EQ(page.spedtMaxImageClips->value(), 1000);
    EXPECT_EQ(page.spedtMaxFileClips->value(), 50);

    terminate(*form);
    const platform::IniDocument saved = settings();
    EXPECT_EQ(saved.readString("General", "MaxTextClips", ""), "10");
    EXPECT_EQ(saved.readString("General", "MaxImageClips", ""), "1000");
    // The masked value is written back: 115525 minus 65536 is 49989.
    EXPECT_EQ(saved.readString("HistoryBrowserOptions", "GlobalHotkeyShowHB", ""), "49989");
    EXPECT_EQ(saved.readString("HistoryBrowserOptions", "AutoCheckVersion", ""), "1");
    // Outside mode 2 the day count is neither read nor written.
    EXPECT_EQ(saved.readString("HistoryBrowserOptions", "AutoCheckVDays", ""), "9");
    EXPECT_EQ(saved.readString("HistoryBrowserOptions", "HideTaskbarIcon", "missing"), "");
}

TEST_F(OptionsTest, AStoredKeyWithoutCtrlOrAltIsNoHotkeyAndIsNotSavedAgain)
{
    // Backspace alone, and F1 alone, which a desktop takes as a hotkey.
    writeSettings("[HistoryBrowserOptions]\r\nGlobalHotkeyShowHB=8\r\nGlobalHotkeyShowPopup=112\r\n");
    auto form = start();
    // Without Ctrl or Alt the stored 8 is cleared entirely, so the field shows no sequence, and
    // the close saves 0.
    EXPECT_EQ(form->pageOptions->hkGlobalHotkey->HotKey(), 0);
    EXPECT_TRUE(form->pageOptions->hkGlobalHotkey->keySequence().isEmpty());
    // The popup field keeps 112, and the close writes it back.
    EXPECT_EQ(form->pageOptions->hkSendKeys->HotKey(), 112);
    terminate(*form);
    EXPECT_EQ(settings().readString("HistoryBrowserOptions", "GlobalHotkeyShowHB", ""), "0");
    EXPECT_EQ(settings().readString("HistoryBrowserOptions", "GlobalHotkeyShowPopup", ""), "112");
}

TEST_F(OptionsTest, TheDayCountBelongsToModeTwo)
{
    writeSettings("[HistoryBrowserOptions]\nAutoCheckVersion=2\nAutoCheckVDays=150\n");
    auto form = start();
    EXPECT_TRUE(form->pageOptions->rbCheckEveryXDays->isChecked());
    EXPECT_TRUE(form->pageOptions->spCheckDays->isEnabled());
    // 150 is over the field's maximum of 99 and is clamped, and the clamped value is what is
    // saved.
    EXPECT_EQ(form->pageOptions->spCheckDays->value(), 99);
    // Choosing Never disables the day count; choosing the X-days mode again enables its label.
    form->pageOptions->rbCheckNever->click();
    EXPECT_FALSE(form->pageOptions->spCheckDays->isEnabled());
    form->pageOptions->rbCheckEveryXDays->click();
    EXPECT_TRUE(form->pageOptions->lblDays->isEnabled());
    terminate(*form);
    EXPECT_EQ(settings().readString("HistoryBrowserOptions", "AutoCheckVDays", ""), "99");
    EXPECT_EQ(settings().readString("HistoryBrowserOptions", "AutoCheckVersion", ""), "2");
}

TEST_F(OptionsTest, AStoredMomentOfTheLastCheckIsShownAsDateAndTime)
{
    const QDateTime checked(QDate(2026, 3, 4), QTime(5, 6, 8));
    // The stored value is the moment packed by dosDateTimeFromLocal, written as a decimal number.
    writeSettings("[HistoryBrowserOptions]\nAutoCheckLastDate="
                  + QByteArray::number(platform::dosDateTimeFromLocal(checked)) + "\n");
    auto form = start();
    EXPECT_EQ(form->pageOptions->lblCheckNow->toolTip(), "Last time checked: " + LastCheckedText(platform::dosDateTimeFromLocal(checked)));
    EXPECT_NE(LastCheckedText(platform::dosDateTimeFromLocal(checked)), "Never");
    // Both -1 and 0 are shown as Never.
    EXPECT_EQ(LastCheckedText(-1), "Never");
    EXPECT_EQ(LastCheckedText(0), "Never");
}

TEST_F(OptionsTest, HotkeysThatCannotBeHadAreReportedEachOnItsOwn)
{
    // No X server here: every registration fails.
    writeSettings("[HistoryBrowserOptions]\nGlobalHotkeyShowHB=16470\nGlobalHotkeyShowPopup=49222\n");
    auto form = start();
    // Each failed hotkey gets a dialog of its own, in the order of the two keys.
    ASSERT_EQ(dialogs.shown.size(), 2);
    EXPECT_EQ(dialogs.shown[0].text, "Ctrl+V could not be assigned to the \"Show the History Browser window\" hotkey.");
    EXPECT_EQ(dialogs.shown[1].text, "Ctrl+Alt+F could not be assigned to the \"Show the Text-Clips Popup Menu\" hotkey.");
    // Failures are shown as warnings.
    EXPECT_EQ(dialogs.shown[1].kind, platform::DialogKind::Warning);
}

TEST_F(OptionsTest, ColumnWidthsAreAppliedOnceTheWindowHasItsSize)
{
    // Col2 is applied to column 1, so ColN maps to column N−1. Col3 is absent and Col4 negative,
    // so columns 2 and 3 keep the widths set in code.
    writeSettings("[HistoryBrowserSettings]\nTextClipsColumnWidthName=200\nTextClipsColumnWidthCol2=0\n"
                  "TextClipsColumnWidthCol4=-5\nTextClipsColumnWidthCol5=77\n");
    auto form = start();
    TJamFileList* const list = form->pageTextClips->JamFileListTextClips;
    // The model lives on the stack, so the list is given nullptr before the model goes out of
    // scope.
    QStandardItemModel model(0, 6);
    list->setModel(&model);
    list->setColumnWidth(2, 55);
    list->setColumnWidth(3, 66);
    // Stored widths take effect at the show, over a model that already has its columns.
    form->show();
    EXPECT_EQ(list->columnWidth(0), 200);
    // A stored 0 is applied as it stands, unlike the -5.
    EXPECT_EQ(list->columnWidth(1), 0);
    EXPECT_EQ(list->columnWidth(2), 55);
    EXPECT_EQ(list->columnWidth(3), 66);
    EXPECT_EQ(list->columnWidth(4), 77);
    terminate(*form);
    list->setModel(nullptr);
}

// The panel widths come back exactly at each start, whichever page is in front and
// whatever size the window is restored to, so they do not creep from start to start.
TEST_F(OptionsTest, PanelWidthsSurviveStartAfterStart)
{
    struct Layout {
        const char* name;
        QSize window;
        int fileClipsWidth;
        int textClipsWidth;
        bool fits;  // whether the panels can be shown at those widths
    };
    // In the small window the panels cannot take those widths, so they are only checked in the
    // file, where they must stay as written.
    const Layout layouts[] = {
        {"a large window", {1100, 700}, 333, 311, true},
        {"odd sizes", {977, 613}, 487, 489, true},
        // Narrower than the panels' least widths: shown wider, saved as they were.
        {"a small window", {640, 480}, 201, 250, false},
    };
    for (const Layout& layout : layouts) {
        writeSettings(QStringLiteral("[HistoryBrowserWdwState]\nLeft=10\nTop=10\nWidth=%1\nHeight=%2\nState=0\n"
                                     "[HistoryBrowserSettings]\nFileClipsWidth=%3\nTextClipsWidth=%4\n")
                          .arg(layout.window.width())
                          .arg(layout.window.height())
                          .arg(layout.fileClipsWidth)
                          .arg(layout.textClipsWidth)
                          .toUtf8());
        // Three starts per layout, each reading the file the previous one wrote, so any drift
        // would build up from start to start.
        for (int run = 0; run < 3; ++run) {
            auto form = start();
            form->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get())) << layout.name;
            // Every other run shows each page once, the way a user looks around.
            if (run % 2 == 1) {
                // processEvents lets each page lay out before the next one is brought to the
                // front.
                for (int page = 0; page < form->pagerHistory->count(); ++page) {
                    form->pagerHistory->setCurrentIndex(page);
                    QCoreApplication::processEvents();
                }
                if (layout.fits) {
                    EXPECT_EQ(form->pageFileClips->pnlFileClipsLeft->width(), layout.fileClipsWidth) << layout.name;
                    EXPECT_EQ(form->pageTextClips->pnlRVE->width(), layout.textClipsWidth) << layout.name;
                }
            }
            // After every start the saved widths must equal the first ones exactly.
            terminate(*form);
            const platform::IniDocument saved = settings();
            EXPECT_EQ(saved.readInteger("HistoryBrowserSettings", "FileClipsWidth", -1), layout.fileClipsWidth)
                << layout.name << ", start " << run + 1;
            EXPECT_EQ(saved.readInteger("HistoryBrowserSettings", "TextClipsWidth", -1), layout.textClipsWidth)
                << layout.name << ", start " << run + 1;
        }
    }

    // A width the user drags the splitter to is the one saved, also in a small window.
    auto form = start();
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    // The file page is brought to the front so its splitter has real geometry before the drag.
    form->pagerHistory->setCurrentWidget(form->pageFileClips);
    QCoreApplication::processEvents();
    // The splitter is the left panel's parent; its handle 1 lies between its first two widgets.
    auto* splitter = qobject_cast<QSplitter*>(form->pageFileClips->pnlFileClipsLeft->parentWidget());
    ASSERT_NE(splitter, nullptr);
    QSplitterHandle* const handle = splitter->handle(1);
    const QPoint grip = handle->rect().center();
    QTest::mousePress(handle, Qt::LeftButton, {}, grip);
    QTest::mouseMove(handle, grip + QPoint(40, 0));
    QTest::mouseRelease(handle, Qt::LeftButton, {}, grip + QPoint(40, 0));
    const int dragged = form->pageFileClips->pnlFileClipsLeft->width();
    // The file last written holds the small window's 201, so a handle that moved must give a
    // different width.
    EXPECT_NE(dragged, 201);
    terminate(*form);
    EXPECT_EQ(settings().readInteger("HistoryBrowserSettings", "FileClipsWidth", -1), dragged);
}

TEST(BrowserOptions, ImageEditorsLoseTheFirstLineOfTheirSection)
{
    const auto read = [](const char* ini) {
        return BrowserOptions::read(platform::IniDocument::parse(ini), "Tahoma", 9).ImageEditors;
    };
    // With Count first, Count is the line lost, so both editors survive.
    EXPECT_EQ(read("[ImageEditors]\nCount=2\n0=GIMP|/usr/bin/gimp\n1=Krita|/usr/bin/krita\n"),
              (QStringList{"GIMP|/usr/bin/gimp", "Krita|/usr/bin/krita"}));
    // Without Count, the first editor is the line lost.
    EXPECT_EQ(read("[ImageEditors]\n0=GIMP|/usr/bin/gimp\n1=Krita|/usr/bin/krita\n"), QStringList{"Krita|/usr/bin/krita"});
    EXPECT_TRUE(read("[ImageEditors]\nCount=0\n").isEmpty());
    // Neither a lone Count=0 nor a missing section gives any editors.
    EXPECT_TRUE(read("").isEmpty());
}

TEST(BrowserLayout, DefaultsAreHalfTheWindowAndTheDesignedColumns)
{
    // A window 871 pixels wide gives 435 to each panel, since the halving drops the remainder.
    const BrowserLayout layout = BrowserLayout::read(platform::IniDocument::parse(""), 871);
    EXPECT_EQ(layout.TextClipsWidth, 435);
    EXPECT_EQ(layout.FileClipsWidth, 435);
    EXPECT_EQ(layout.TextClipsColumnWidthName, 371);
    EXPECT_EQ(layout.FileClipsColumnWidthName, 180);
    // Columns past the name have no width unless the file gives one.
    for (const auto& width : layout.TextClipsColumnWidthCol)
        EXPECT_FALSE(width.has_value());
}

}  // namespace
