#pragma once

#include "history-browser/texteditorlogic.h"

#include "richtext/richviewedit.h"

#include "platform/clipboard/clipboard.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class QAction;
class QTextBlockFormat;
class QMenu;
class QToolBar;
class QToolButton;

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
    void ShowTextClip(const QString& path) { LoadClipIntoEditor(path); }
    void LoadClipIntoEditor(const QString& path);
    void ClearTextEditor();
    // The editor holds edits that are not saved: the list keeps its selection then.
    bool IsModified() const { return modified_; }
    const QString& ShownTextClip() const { return shownTextClip_; }
    // Selects the first occurrence of a term in the shown clip, nothing when it has none.
    void SelectFirstOccurrence(const QString& term);
    TextEditorLogic::StatisticsTexts Statistics();
    // The next copy from the editor carries the marker format (a copy-back of a clip).
    bool MarkNextEditorCopy = false;

    // ---- the commands ----
    void SetTextClipModified(bool on);
    void mSaveTextClipClick();
    void ZoomTextEditor(bool in);
    void ZoomTextEditorDefault();
    void mFontProportionalClick();
    void mFontMonospacedClick();
    void CopySelection(bool asRichText);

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
    // A clip was written: the list refreshes its row.
    void textClipSaved(const QString& path);
    void modifiedChanged(bool modified);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateMenus();
    QAction* AddAction(QMenu* menu, const QString& caption, const QKeySequence& shortcut, void (TextClipEditor::*handler)());
    static void HyperlinkTextStyle(richtext::StyleSheet& styles, int style, int& linkStyle, bool link);
    static void DetectHyperlinks(richtext::Document& document);
    void UseFont(bool monospaced);
    // The editing actions run only in the editor, or from their menu.
    bool EditorActionAllowed() const;
    bool RVEKeyDown(const QKeyEvent& key);
    void RVEMouseMove(const QPoint& position, Qt::KeyboardModifiers modifiers);
    void RVERVMouseDown(const QPoint& position, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
    void pmTextEditorViewPopup();
    void pmTextEditorInOutPopup();
    void pmRVEPopup(const QPoint& position);
    void ShowMenuBelow(QMenu* menu, QToolButton* button);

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
    QString shownTextClip_;
    bool modified_ = false;
    bool loadFailed_ = false;  // a clip that did not load whole is never saved over
    int& zoom_;
    bool viewMenuFromEditor_ = false;
    bool editorMenuActionRunning_ = false;
    bool monospacedChosen_ = false;  // the font item that is checked
    QPointer<QWidget> previousFocus_;  // the control that had the focus before the current one
};
