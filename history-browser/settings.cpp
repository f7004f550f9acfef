// The browser's settings: read at start, written when the window closes, and the
// handlers of the options page.
#include "history-browser/orbekmain.h"

#include "common/clipfiletext.h"
#include "common/versioncheck.h"
#include "common/vostrelcommon.h"
#include "history-browser/browseroptions.h"
#include "history-browser/boldtabbar.h"
#include "history-browser/fileclipspage.h"
#include "history-browser/hotkeyedit.h"
#include "history-browser/jamfilelist.h"
#include "history-browser/optionspage.h"
#include "history-browser/panelwidth.h"
#include "history-browser/pictureclipspage.h"
#include "history-browser/textclipeditor.h"
#include "history-browser/textclipspage.h"
#include "platform/dialogs/dialogs.h"
#include "platform/ini/debouncedwriter.h"
#include "platform/ini/inifile.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QFontComboBox>
#include <QFontDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QSplitter>
#include <QTreeView>

namespace {

// The font of the text clip list as designed: Tahoma with a 12-pixel height, 9
// points at 96 dots per inch.
const QString designListFontName = QStringLiteral("Tahoma");
constexpr int designListFontSize = 9;

// Resizes the column through its header section, which accepts any column index; used when
// restoring stored widths.
void setColumnWidth(QTreeView* list, int column, int width)
{
    list->header()->resizeSection(column, width);
}

}  // namespace

// Reads the settings file once into BrowserOptions, with the design font as the fallback, and
// pushes each value into its control. It runs in FormCreate, before WatchSettingChanges arms the
// watch, so these changes to the controls do not schedule a save.
void TformOrbek::LoadSettings()
{
    using namespace BrowserKeys;
    const BrowserOptions options =
        BrowserOptions::read(platform::IniFile(S.SettingsFile).read(), designListFontName, designListFontSize);
    OptionsPage* const page = pageOptions;

    QFont sample = page->lblTextClipsListFontSample->font();
    sample.setFamily(options.TextClipsListFontName);
    // A stored size of 0 or less is not a valid point size; it is raised to 1, e.g. 0 becomes 1.
    sample.setPointSize(qMax(1, options.TextClipsListFontSize));
    page->lblTextClipsListFontSample->setFont(sample);
    // The sample label carries the list font; ApplyListFont copies its family and size to the clip
    // lists.
    ApplyListFont();

    pagePicClips->atbThumbnailSize->setValue(options.ImageClipsThumbnailSize);
    page->chkHideTaskbarIcon->setChecked(options.HideTaskbarIcon);

    page->spedtMaxTextClips->setValue(options.MaxTextClips);
    page->spedtMaxImageClips->setValue(options.MaxImageClips);
    page->spedtMaxFileClips->setValue(options.MaxFileClips);

    // Each stored editor gets a button only when the page has set the hook; without it the names
    // are skipped.
    for (const QString& editor : options.ImageEditors) {
        if (pagePicClips->AddImageEditorButton)
            pagePicClips->AddImageEditorButton(editor);
    }
    // Built after every editor button has been added.
    if (pagePicClips->BuildGreyImageList)
        pagePicClips->BuildGreyImageList();

    page->hkGlobalHotkey->SetHotKey(options.GlobalHotkeyShowHB);
    page->hkSendKeys->SetHotKey(options.GlobalHotkeyShowPopup);
    // Runs after both hotkey controls hold the stored keys.
    RegisterGlobalHotkeys();

    page->chkMinimizeWithEsc->setChecked(options.MiniMizeWithEsc);
    page->chkCloseButtonAlwaysMinimizes->setChecked(options.CloseBtnMinimizes);

    // Set, not clicked: a click stores both keys again.
    if (options.rbGlobPupupKeyboard)
        page->rbGlobPupupKeyboard->setChecked(true);
    if (options.rbGlobPupupClipboard)
        page->rbGlobPupupClipboard->setChecked(true);

    // The zoom is kept in S rather than in a control, and SaveSettings writes it back from S;
    // ApplyZoom runs once S holds the stored value.
    S.TextEditorZoom = options.TextEditorZoom;
    pageTextClips->textEditor->ApplyZoom();

    page->TextEditorProportionalFont->setEditText(options.CustomProportionalFont);
    page->TextEditorMonospaceFont->setEditText(options.CustomMonospacedFont);

    // Triggering, not merely checking, makes the action emit triggered, so its handlers run and
    // the editor takes that font. Any stored type other than Monospaced selects the proportional
    // font.
    if (options.TextEditorFontType == Monospaced)
        pageTextClips->mFontMonospaced->trigger();
    else
        pageTextClips->mFontProportional->trigger();

    // Modes 1 to 3 pick a radio button; any other stored value leaves the buttons untouched. The
    // day count is taken only in mode 2, just as SaveSettings writes it only in that mode.
    SetUpdateCheckMode(options.AutoCheckVersion);
    if (page->rbCheckEveryXDays->isChecked())
        page->spCheckDays->setValue(options.AutoCheckVDays);

    SetLastCheckedHint(LastCheckedText(options.AutoCheckLastDate));

    page->chkPropagateExternalChanges->setChecked(options.PropExtChanges);
}

// Connects the options page's buttons to their handlers. It also gives the text editor two
// callbacks that read the custom font names from the combo boxes at each call, trimmed the same
// way SaveSettings trims them before storing.
void TformOrbek::BindOptionsPage()
{
    OptionsPage* const page = pageOptions;
    connect(page->btnEditTextClipFont, &QPushButton::clicked, this, &TformOrbek::btnEditTextClipFontClick);
    connect(page->lblCheckNow, &QLabel::linkActivated, this, &TformOrbek::lblCheckNowClick);
    connect(page->rbCheckProgramStart, &QRadioButton::clicked, this, &TformOrbek::rbCheckProgramStartClick);
    connect(page->rbCheckEveryXDays, &QRadioButton::clicked, this, &TformOrbek::rbCheckEveryXDaysClick);
    connect(page->rbCheckNever, &QRadioButton::clicked, this, &TformOrbek::rbCheckNeverClick);
    connect(page->chkHideTaskbarIcon, &QCheckBox::clicked, this, &TformOrbek::chkHideTaskbarIconClick);
    connect(page->btnActivateHotkeys, &QPushButton::clicked, this, &TformOrbek::btnActivateHotkeysClick);
    connect(page->rbGlobPupupKeyboard, &QRadioButton::clicked, this, &TformOrbek::rbGlobPupupKeyboardClick);
    connect(page->rbGlobPupupClipboard, &QRadioButton::clicked, this, &TformOrbek::rbGlobPupupClipboardClick);
    TextClipEditor* const editor = pageTextClips->textEditor;
    // The lambdas capture the page pointer, not the text, so each call sees the combo box's
    // current contents; the page has to outlive the editor's use of them.
    editor->ProportionalFontSetting = [page] { return ClipFileText::TrimBlanksAndControls(page->TextEditorProportionalFont->currentText()); };
    editor->MonospaceFontSetting = [page] { return ClipFileText::TrimBlanksAndControls(page->TextEditorMonospaceFont->currentText()); };
}

// Writes panel widths, column widths and every option in one update of the settings file. The
// debounced writer created in FormCreate calls it, followed by the window state save.
void TformOrbek::SaveSettings()
{
    using namespace BrowserKeys;
    const OptionsPage* const page = pageOptions;
    QTreeView* const textList = pageTextClips->JamFileListTextClips;
    platform::IniFile(S.SettingsFile, platform::WriteFailures::Told).update([&](platform::IniDocument& settings) {
        settings.setInteger(SettingsSection, TextClipsWidth, textClipsWidth_->Width());
        // Column 0 is the name column. Keys numbered 2 to 5 belong to view columns 1 to 4, e.g.
        // TextClipsColumnWidthCol(2) holds the width of view column 1.
        // WdwStateOrbekAfterWindowSized restores them with the same shift.
        settings.setInteger(SettingsSection, TextClipsColumnWidthName, textList->columnWidth(0));
        for (int column = 2; column <= 5; ++column)
            settings.setInteger(SettingsSection, TextClipsColumnWidthCol(column), textList->columnWidth(column - 1));
        settings.setInteger(SettingsSection, FileClipsWidth, fileClipsWidth_->Width());
        settings.setInteger(SettingsSection, FileClipsColumnWidthName, pageFileClips->lvFileClipsList->columnWidth(0));

        settings.setInteger(OptionsSection, ImageClipsThumbnailSize, pagePicClips->atbThumbnailSize->value());
        settings.setInteger(GeneralSection, MaxTextClips, page->spedtMaxTextClips->value());
        settings.setInteger(GeneralSection, MaxImageClips, page->spedtMaxImageClips->value());
        settings.setInteger(GeneralSection, MaxFileClips, page->spedtMaxFileClips->value());
        settings.setInteger(OptionsSection, GlobalHotkeyShowHB, page->hkGlobalHotkey->HotKey());
        settings.setInteger(OptionsSection, GlobalHotkeyShowPopup, page->hkSendKeys->HotKey());
        settings.setBool(OptionsSection, MiniMizeWithEsc, page->chkMinimizeWithEsc->isChecked());
        settings.setBool(OptionsSection, CloseBtnMinimizes, page->chkCloseButtonAlwaysMinimizes->isChecked());
        settings.setInteger(OptionsSection, TextEditorZoom, S.TextEditorZoom);
        // Proportional is also written when neither action is checked.
        const QString fontType = pageTextClips->mFontProportional->isChecked() ? Proportional
                                 : pageTextClips->mFontMonospaced->isChecked() ? Monospaced
                                                                               : Proportional;
        settings.setValue(OptionsSection, TextEditorFontType, fontType);
        settings.setValue(OptionsSection, CustomProportionalFont,
                          ClipFileText::TrimBlanksAndControls(page->TextEditorProportionalFont->currentText()));
        settings.setValue(OptionsSection, CustomMonospacedFont,
                          ClipFileText::TrimBlanksAndControls(page->TextEditorMonospaceFont->currentText()));
        // Stores 1, 2 or 3, the numbers SetUpdateCheckMode accepts.
        settings.setInteger(OptionsSection, AutoCheckVersion, GetUpdateCheckMode());
        // The day count is written only while "Every" is chosen; in the other modes the key is not
        // touched.
        if (page->rbCheckEveryXDays->isChecked())
            settings.setInteger(OptionsSection, AutoCheckVDays, page->spCheckDays->value());
        settings.setBool(OptionsSection, PropExtChanges, page->chkPropagateExternalChanges->isChecked());
    });
}

// Connects every signal that means a stored value changed to SettingChanged, then arms the watch.
// These are the options page's buttons, spin boxes, font boxes and hotkeys, the thumbnail slider,
// the two panel splitters, the two list headers and the zoom and font actions. showEvent calls it
// once, after the stored layout has been applied.
void TformOrbek::WatchSettingChanges()
{
    const auto changed = [this] { SettingChanged(); };
    // Every control of the options page: those written at once by their own handlers
    // cost one more write of what is already there.
    for (QAbstractButton* button : pageOptions->findChildren<QAbstractButton*>())
        connect(button, &QAbstractButton::toggled, this, changed);
    for (QSpinBox* spin : pageOptions->findChildren<QSpinBox*>())
        connect(spin, &QSpinBox::valueChanged, this, changed);
    for (QComboBox* fonts : pageOptions->findChildren<QComboBox*>())
        connect(fonts, &QComboBox::editTextChanged, this, changed);
    for (THotKey* hotkey : pageOptions->findChildren<THotKey*>())
        connect(hotkey, &THotKey::keySequenceChanged, this, changed);
    connect(pagePicClips->atbThumbnailSize, &QSlider::valueChanged, this, changed);
    for (QWidget* panel : {pageTextClips->pnlRVE, pageFileClips->pnlFileClipsLeft}) {
        // A panel whose parent is not a splitter has no divider to report and is not watched.
        if (auto* splitter = qobject_cast<QSplitter*>(panel->parentWidget()))
            connect(splitter, &QSplitter::splitterMoved, this, changed);
    }
    for (QTreeView* list : {static_cast<QTreeView*>(pageTextClips->JamFileListTextClips),
                            static_cast<QTreeView*>(pageFileClips->lvFileClipsList)})
        connect(list->header(), &QHeaderView::sectionResized, this, changed);
    for (QAction* view : {pageTextClips->mTextZoomIn, pageTextClips->mTextZoomDefault, pageTextClips->mTextZoomOut,
                          pageTextClips->mFontProportional, pageTextClips->mFontMonospaced})
        connect(view, &QAction::triggered, this, changed);
    watchingSettings_ = true;
}

// Each change asks the debounced writer for a save. Until WatchSettingChanges has run, changes
// such as those made by LoadSettings are dropped.
void TformOrbek::SettingChanged()
{
    if (watchingSettings_)
        settingsWriter_->changed();
}

// Copies only the family and point size from the sample, so each list keeps its own weight, style
// and other font traits.
void TformOrbek::ApplyListFont()
{
    const QFont sample = pageOptions->lblTextClipsListFontSample->font();
    for (QWidget* list : {static_cast<QWidget*>(pageTextClips->JamFileListTextClips),
                          static_cast<QWidget*>(pagePicClips->JamFileListImageClips),
                          static_cast<QWidget*>(pageFileClips->lvFileClipsList),
                          static_cast<QWidget*>(pageFileClips->FileClipFiles)}) {
        QFont font = list->font();
        font.setFamily(sample.family());
        font.setPointSize(sample.pointSize());
        list->setFont(font);
    }
}

void TformOrbek::SetLastCheckedHint(const QString& text)
{
    pageOptions->lblCheckNow->setToolTip(QStringLiteral("Last time checked: ") + text);
}

// Returns the number of the checked update-check button. When none is checked it returns 1, the
// same as program start.
int TformOrbek::GetUpdateCheckMode() const
{
    if (pageOptions->rbCheckProgramStart->isChecked())
        return 1;
    if (pageOptions->rbCheckEveryXDays->isChecked())
        return 2;
    if (pageOptions->rbCheckNever->isChecked())
        return 3;
    return 1;
}

// A mode outside 1 to 3 changes nothing, not even the day controls. E.g. mode 2 checks
// rbCheckEveryXDays and enables spCheckDays and lblDays; modes 1 and 3 disable both.
void TformOrbek::SetUpdateCheckMode(int mode)
{
    QRadioButton* const buttons[] = {pageOptions->rbCheckProgramStart, pageOptions->rbCheckEveryXDays,
                                     pageOptions->rbCheckNever};
    if (mode < 1 || mode > 3)
        return;
    buttons[mode - 1]->setChecked(true);
    // Only "Every" lets the day count be edited.
    pageOptions->spCheckDays->setEnabled(mode == 2);
    pageOptions->lblDays->setEnabled(mode == 2);
}

// Lets the user pick the list font. Cancel, or the same family and size, changes nothing.
// Otherwise the sample takes the new family and size, both font keys are written to the file at
// once without going through the debounced writer, and the lists follow.
void TformOrbek::btnEditTextClipFontClick()
{
    QLabel* const sample = pageOptions->lblTextClipsListFontSample;
    bool accepted = false;
    const QFont chosen = QFontDialog::getFont(&accepted, sample->font(), this, QString(),
                                              QFontDialog::DontUseNativeDialog);
    if (!accepted)
        return;
    // Only family and size are compared, because they are all that is stored; a change of style
    // alone is dropped.
    if (chosen.family() == sample->font().family() && chosen.pointSize() == sample->font().pointSize())
        return;
    QFont font = sample->font();
    font.setFamily(chosen.family());
    font.setPointSize(chosen.pointSize());
    sample->setFont(font);
    platform::IniFile(S.SettingsFile, platform::WriteFailures::Told).update([&font](platform::IniDocument& settings) {
        settings.setValue(BrowserKeys::OptionsSection, BrowserKeys::TextClipsListFontName, font.family());
        settings.setInteger(BrowserKeys::OptionsSection, BrowserKeys::TextClipsListFontSize, font.pointSize());
    });
    ApplyListFont();
}

// Starts a manual version check, or only shows an error when no program version is known. The
// callback holds a QPointer, so it leaves a destroyed window alone. Only a true result sets the
// hint to the current local time.
void TformOrbek::lblCheckNowClick()
{
    if (S.ProgramVersion.isEmpty()) {
        platform::showError(QStringLiteral("Version error"));
        return;
    }
    VersionCheck::CheckForNewVersion(S.ProgramVersion, true, [window = QPointer<TformOrbek>(this)](bool found) {
        if (found && window)
            window->SetLastCheckedHint(QLocale().toString(QDateTime::currentDateTime(), QLocale::ShortFormat));
    });
}

// Each radio handler sets its mode by number, which also enables or disables the day controls.
void TformOrbek::rbCheckProgramStartClick()
{
    SetUpdateCheckMode(1);
}

void TformOrbek::rbCheckEveryXDaysClick()
{
    SetUpdateCheckMode(2);
}

void TformOrbek::rbCheckNeverClick()
{
    SetUpdateCheckMode(3);
}

// Restores the panel widths and column widths, which are read against the current window width. It
// must therefore run after the window state has given the window its size.
void TformOrbek::WdwStateOrbekAfterWindowSized()
{
    using namespace BrowserKeys;
    const BrowserLayout layout = BrowserLayout::read(platform::IniFile(S.SettingsFile).read(), width());
    textClipsWidth_->Restore(layout.TextClipsWidth);
    QTreeView* const textList = pageTextClips->JamFileListTextClips;
    setColumnWidth(textList, 0, layout.TextClipsColumnWidthName);
    for (int column = 2; column <= 5; ++column) {
        // Each of key columns 2 to 5 is optional. E.g. entry 0 holds key column 2 and sets view
        // column 1; a missing entry leaves that column's width as it is.
        if (const auto width = layout.TextClipsColumnWidthCol[column - 2])
            setColumnWidth(textList, column - 1, *width);
    }
    fileClipsWidth_->Restore(layout.FileClipsWidth);
    setColumnWidth(pageFileClips->lvFileClipsList, 0, layout.FileClipsColumnWidthName);
}
