#pragma once

#include "history-browser/textclipload.h"
#include "history-browser/textclipsave.h"
#include "history-browser/texteditorlogic.h"

#include "richtext/richviewedit.h"

#include "platform/clipboard/clipboard.h"
#include "platform/folders/folders.h"

#include <QFutureWatcher>
#include <QPointer>
#include <QWidget>

#include <exception>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace TextScripts {
struct RunOutcome;
}

class ProgramScriptRun;
class QAction;
class QLabel;
class QTextBlockFormat;
class QMenu;
class QToolBar;
class QToolButton;
class QTimer;

// The right half of the page "Text Clips": the rich-text editor that shows the clip
// selected in the text clip list, with its tool bar, menus and commands. The window
// hosts it and the list calls ShowTextClip on a selection change.
class TextClipEditor : public QWidget {
    Q_OBJECT
public:
    // The zoom is the window's setting (read at start, written at close), which the
    // editor changes in place.
    TextClipEditor(platform::Clipboard& clipboard, int& textEditorZoom, QWidget* parent = nullptr);
    ~TextClipEditor() override;

    // ---- for the list, the search and the pop-up ----
    // A big clip is read on a worker: the editor shows the busy cursor meanwhile,
    // first the clip's start, and takes no input until it shows the whole clip. A
    // search term's first occurrence is selected once it is shown. While nobody sees
    // the editor (its window hidden or minimized, another page in front) the clip is
    // not read: it is read when the editor is shown, at its real size.
    void ShowTextClip(const QString& path, const QString& term = {}) { LoadClipIntoEditor(path, term); }
    void LoadClipIntoEditor(const QString& path, const QString& term = {});
    void ClearTextEditor();
    // A clip is being read for the editor, or laid out anew.
    bool IsLoading() const;
    // The editor holds the whole text of the clip on show, read to its end: only then
    // do its edits reach the clip, its Save, a copy of its text or another program.
    bool HoldsWholeClip() const { return clipText_ == ClipText::Whole; }
    // The clip is too long for the editor, which shows only its start.
    bool ShowsClipInPart() const { return clipText_ == ClipText::InPart; }
    // A big clip is being written on a worker.
    bool IsSaving() const { return !savingClip_.isEmpty(); }
    // Runs a step that replaces or removes a clip's file: once the save of that clip
    // running now has ended, so that neither undoes the other; at once otherwise.
    void AfterSaveOf(const QString& path, std::function<void()> step);
    // Waits for a save running on a worker and runs what waits for it, for the end of
    // the window: a new caption or a delete asked for meanwhile is not lost.
    void FinishSave();
    // The editor holds edits that are not saved: the list keeps its selection then,
    // and neither a purge nor another program takes the clip from the editor.
    bool IsModified() const { return modified_; }
    const QString& ShownTextClip() const { return shownTextClip_; }
    // The file of the clip on show went while the editor holds unsaved edits of it:
    // the editor keeps them and says so; Save writes the clip again.
    void ShownClipFileGone();
    bool ShowsClipFileGone() const;
    // The file of the clip on show has another name now: the editor shows the same
    // clip, its edits included.
    void ShownClipRenamed(const QString& path);
    // A new caption was written into the file of a clip: the editor takes what the
    // file holds beside the text now, when it shows that clip and the file was the one
    // it last read or wrote.
    void TakeRewrittenCaption(const QString& path, const TextClipSave::RewrittenCaption& rewritten);
    // The file of the clip on show was written: another program's text is read anew,
    // unless the editor holds unsaved edits. Those stay, and the editor says that Save
    // writes them as a clip of their own, beside the other program's file.
    void ShownClipFileWritten();
    bool ShowsClipFileChanged() const;
    // Selects the first occurrence of a term in the shown clip, nothing when it has none.
    void SelectFirstOccurrence(const QString& term);
    TextEditorLogic::StatisticsTexts Statistics();
    // The next copy from the editor carries the marker format (a copy-back of a clip).
    bool MarkNextEditorCopy = false;
    // What a copy-back of the clip on show puts on the clipboard: the document as the
    // editor holds it, unsaved edits included; a rich-text clip in all the editor's
    // formats, a plain one as text. Nothing when the document holds nothing. What is
    // taken of the editor is taken now; the function returned makes the content on
    // any thread.
    std::function<std::optional<platform::ClipboardContent>()> ShownClipClipboardContent();
    // The view shows a small clip, which it lays out, saves and copies in an instant.
    bool ShowsSmallClip() const;

    // ---- the commands ----
    void SetTextClipModified(bool on);
    void mSaveTextClipClick();
    void ZoomTextEditor(bool in);
    void ZoomTextEditorDefault();
    void mFontProportionalClick();
    void mFontMonospacedClick();
    void CopySelection(bool asRichText);

    // ---- for the text scripts and the external editors ----
    // Whether a change of the text must be refused now, after telling why: a message
    // for a clip shown only in part, the warning sound while the clip is still to be
    // read or laid out.
    bool RefuseChange();
    bool HasSelection() const;
    // The selection's text, paragraphs ending with CR LF; empty without a selection.
    QString SelectedText();
    // The whole text of the clip on show, paragraphs ending with CR LF.
    QString DocumentText();
    // The selection as character positions of the whole text.
    int SelectionStart() const;
    int SelectionLength() const;
    void SelectText(int start, int length);
    // Puts plain text in place of the selection; Save becomes available.
    void ReplaceSelection(const QString& text);
    // Puts plain text in place of the whole text; Save becomes available.
    void ReplaceWholeText(const QString& text);
    // Shows an RTF file that another program wrote in place of the text; Save
    // becomes available.
    void TakeRichTextCopy(const QString& path);

    // The Scripts menu: one item per script of the folder above its fixed items.
    void LoadTextScriptsMenu(const QString& scriptsFolder);
    // Where batch scripts' input files are written, and who hears that one has been;
    // assigned by the external editors.
    std::function<QString()> ScriptInputFolder;
    std::function<void(const QString& path)> ScriptInputWritten;
    // Whether a program script runs now: one at a time.
    bool ScriptRunning() const;
    // How addresses are opened; tests replace it.
    std::function<void(const QString& address)> OpenAddress;
    // The most lines of a clip, and bytes of its file, that the editor shows; tests
    // lower them.
    qsizetype ShownLinesAtMost = TextClipLoad::ShownLinesAtMost;
    qint64 ShownBytesAtMost = TextClipLoad::ShownBytesAtMost;

    // ---- settings ----
    int TextEditorZoom() const { return zoom_; }
    // Lays the text out for the zoom again (after the settings were read).
    void ApplyZoom();
    bool MonospacedFontChosen() const;
    // The font selectors of the Options page; empty text: the default font.
    std::function<QString()> ProportionalFontSetting;
    std::function<QString()> MonospaceFontSetting;

    richtext::RichViewEdit* RVE;
    QToolBar* W7ToolBarRVE;
    QToolButton* btnTextScripts;
    QToolButton* btnTextEditorView;
    QToolButton* btnTextEditorFormat;
    QToolButton* btnTextEditorInOut;
    QMenu* advpmnTextScripts;  // filled by the text scripts
    QAction* mAddmoreTextScripts;
    QMenu* pmTextEditorView;
    QMenu* pmTextEditorFormat;
    QMenu* pmTextEditorInOut;
    QMenu* pmRVE;

    QAction* mTextZoomIn;
    QAction* mTextZoomDefault;
    QAction* mTextZoomOut;
    QAction* mFontProportional;
    QAction* mFontMonospaced;
    QAction* mNonprintingCharacters;
    QAction* mTextEditSelectAll;
    QAction* mTextEditIncreaseIndent;
    QAction* mTextEditDecreaseIndent;
    QAction* mTextEditBold;
    QAction* mTextEditItalic;
    QAction* mTextEditUnderline;
    QAction* mTextEditStrikeout;
    QAction* mTextEditFont;
    QAction* mTextEditFontBackColor;
    QAction* mTextEditParagraph;
    QAction* mTextEditParagraphBordersandBackground;
    QAction* mPasteDef;
    QAction* mPasteAsText;
    QAction* mPasteSpecial;
    QAction* mCopySelectionAsRTF;
    QAction* mCopySelectionAsText;
    QAction* mSaveTextClip;
    QAction* mSaveTextClipAs;
    QAction* mPrintTextclipPreview;
    QAction* Print1;
    QAction* mPrintTextclipQuickPrint;

signals:
    // A clip was written (one whose file went, maybe under a new name): the list
    // shows its row.
    void textClipSaved(const QString& path);
    void modifiedChanged(bool modified);
    // Another clip is on show, or none.
    void shownClipChanged();
    // A program script's run has ended, its output taken or not.
    void textScriptEnded();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void CreateMenus();
    QAction* AddMenuItem(QMenu* menu, const QString& caption, const QKeySequence& shortcut);
    QAction* AddAction(QMenu* menu, const QString& caption, const QKeySequence& shortcut, void (TextClipEditor::*handler)());
    // A command that changes the text: refused unless the editor takes input, as the
    // view holds no more than the clip's start while it loads, and its edits would be
    // dropped when the whole clip is shown.
    QAction* AddEditingAction(QMenu* menu, const QString& caption, const QKeySequence& shortcut,
                              void (TextClipEditor::*handler)());
    // A command that puts the text out (print, save as): it does nothing until the clip
    // is read and laid out.
    QAction* AddOutputAction(QMenu* menu, const QString& caption, const QKeySequence& shortcut,
                             void (TextClipEditor::*handler)());
    // Shows the clip from its file, selecting the term's first occurrence.
    void ShowClipFromItsFile(const QString& path, const QString& term);
    // Reads the clip on show into the editor, selecting the term's first occurrence.
    void ReadShownClip(const QString& term);
    void ShowLoadedClip(const QString& path, const std::shared_ptr<TextClipLoad::Result>& result);
    // Nobody sees the editor now.
    bool Unseen() const;
    // Reads the clip that waits for the editor to be seen; the editor is seen now.
    void ReadWaitingClip();
    // The editor takes keys, pastes, drops and scripts: it shows the whole clip, laid out.
    bool TakesInput() const { return HoldsWholeClip() && !IsLoading(); }

    void ShowBusy(bool busy);
    // Where the user was in a big clip that is laid out anew in another zoom or font.
    struct PlaceInClip {
        int lineOnTop = 0;  // a position on the first line on show
        int caretAnchor = 0;
        int caretPosition = 0;
    };
    // A big clip laid out anew takes no input meanwhile and then comes back to the
    // place the user was at: the caret and the line on top.
    void KeepPlaceWhileLaidOutAnew();
    void ReturnTo(const PlaceInClip& place);
    void ShowWaitingFont();
    // The editor takes input once its view has laid the clip out: a jump to the end
    // before would lay all of it out at once.
    void EnableWhenLaidOut();
    // Where the clip was saved (nothing for a file of another kind), or why not.
    using SaveOutcome = std::pair<std::optional<TextClipSave::SavedClip>, std::exception_ptr>;
    void SaveEnded(const QString& path, const SaveOutcome& outcome, quint64 editsAtSave);
    void UseFont(bool monospaced);
    // The editing actions run only in the editor, or from their menu.
    bool EditorActionAllowed() const;
    using Command = void (TextClipEditor::*)();
    // What Ctrl with a key of the numeric pad does: zoom or choose the font; nothing
    // for other keys.
    static Command ZoomOrFontCommand(const QKeyEvent& key);
    bool RVEKeyDown(const QKeyEvent& key);
    // Whether a drag's event was taken over the view of a text that takes no change:
    // its drop is refused with a sound.
    bool RefusesDrop(QEvent* event);
    void RVEMouseMove(const QPoint& position, Qt::KeyboardModifiers modifiers);
    void RVERVMouseDown(const QPoint& position, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
    void pmTextEditorViewPopup();
    void pmTextEditorInOutPopup();
    void pmRVEPopup(const QPoint& position);
    void ShowMenuBelow(QMenu* menu, QToolButton* button);
    void ShownClipChanged();
    void ShowClipFileNotice(const QString& text);
    // After text came in from outside: unused styles go, addresses become links
    // again, the text is laid out anew and can be saved.
    void FinishTakenText();

    // text scripts (textclipscripts.cpp)
    void CreateScriptsMenu();
    void RunTextScript(QAction* item);
    void RunFileScript(const QString& path, int kind, bool hasSelection);
    void RunProgramScript(const QString& path, bool hasSelection);
    void ProgramScriptEnded(const TextScripts::RunOutcome& outcome);
    void mAddmoreTextScriptsClick();
    void EnableScriptItems(bool enabled);

    // formatting commands
    void SelectAll();
    void IndentIncrease();
    void IndentDecrease();
    void ToggleBold();
    void ToggleItalic();
    void ToggleUnderline();
    void ToggleStrikeout();
    void ChooseFont();
    void ChooseBackColor();
    void EditParagraph();
    void MergeIntoSelectedParagraphs(const QTextBlockFormat& changes);
    void EditParagraphBordersAndBackground();
    void ToggleNonprintingCharacters();
    void PasteRich();
    void PasteText();
    void PasteSpecial();
    void CopyAsRichText() { CopySelection(true); }
    void CopyAsText() { CopySelection(false); }
    void SaveAs();
    void PrintPreview();
    void PrintWithDialog();
    void QuickPrint();
    void ZoomIn() { ZoomTextEditor(true); }
    void ZoomOut() { ZoomTextEditor(false); }
    void Indent(int pixels);

    platform::Clipboard& clipboard_;
    // The band above the editor that says what became of the file of an edited clip.
    QLabel* clipFileNotice_ = nullptr;
    QString shownTextClip_;
    // What the clip's file held beside the text when the editor last read or wrote it,
    // and the version of the file then: the editor knows its own writes, and writes
    // over no other.
    StoredClipHeader storedHeader_;
    std::optional<platform::FileVersion> shownFileVersion_;
    bool modified_ = false;
    // How much of the clip on show the editor holds. A clip that is not read whole is
    // never saved over, copied from the editor or handed on from it.
    enum class ClipText {
        None,     // no clip on show
        Waiting,  // not read: it is read once the editor is seen
        Reading,  // being read; the view may show its start meanwhile
        Whole,    // read to its end
        InPart,   // too long for the editor: the view holds only its start
        Failed,   // could not be read
    };
    ClipText clipText_ = ClipText::None;
    TextClipLoader loader_;
    QTimer* layoutWatch_ = nullptr;
    QString pendingTerm_;  // to select once the clip being read is shown
    std::pair<int, int> found_{-1, -1};  // a term's occurrence that the read found
    std::optional<PlaceInClip> placeBeforeRelayout_;
    std::optional<QString> waitingFont_;  // chosen while a clip was read or laid out
    QString savingClip_;  // the clip being written on a worker
    quint64 editsAtSave_ = 0;
    QFutureWatcher<SaveOutcome>* saveWatcher_ = nullptr;
    std::vector<std::function<void()>> afterSave_;  // steps that wait for that save
    quint64 edits_ = 0;  // changes made in the editor, so a save knows whether more followed
    quint64 selectionCopies_ = 0;  // copies of the selection started, so an older one gives way
    int& zoom_;
    bool viewMenuFromEditor_ = false;
    bool editorMenuActionRunning_ = false;
    bool monospacedChosen_ = false;  // the font item that is checked
    QPointer<QWidget> previousFocus_;  // the control that had the focus before the current one
    // Counts the clips put on show, so a script's answer finds out whether the clip
    // it was run on is still there.
    quint64 showCount_ = 0;
    ProgramScriptRun* scriptRun_ = nullptr;
    struct ScriptTarget {
        QString fileName;
        quint64 showCount = 0;
        bool hasSelection = false;
        int selectionStart = 0;
        int selectionLength = 0;
    } scriptTarget_;
};
