#pragma once

#include <QWidget>

#include <functional>

class QAction;
class QLineEdit;
class QMenu;
class QToolButton;
class TJamFileList;
class TextClipEditor;
class TextClipSearch;
class TformTextClipCaptionInputDialog;

namespace platform {
class Clipboard;
}

// The page "Text Clips": the list of text clips and, at its right, the editor panel.
class TextClipsPage : public QWidget {
    Q_OBJECT
public:
    // The editor's zoom is the window's setting, which the editor changes in place.
    TextClipsPage(platform::Clipboard& clipboard, int& textEditorZoom, QWidget* parent = nullptr);

    TJamFileList* JamFileListTextClips = nullptr;
    QWidget* pnlRVE = nullptr;  // the editor panel
    // The editor: the list shows its selected clip with textEditor->ShowTextClip(path),
    // keeps its selection while textEditor->IsModified(), and empties it with
    // ClearTextEditor().
    TextClipEditor* textEditor = nullptr;
    QLineEdit* edtSearchInClips = nullptr;
    QToolButton* btnCopy = nullptr;
    // The name filter of the list, hidden for good.
    QLineEdit* edtSearchClipNames = nullptr;
    QToolButton* btnSearchTextClips = nullptr;

    // The list's pop-up menu.
    QMenu* pmTextClips = nullptr;
    QAction* mTextClipCopy = nullptr;
    QAction* mTextClipCopyMinimize = nullptr;
    QAction* mOpenInDefEditor = nullptr;
    QAction* mEditTextClipName = nullptr;
    QAction* mDeleteSelTextClip = nullptr;
    QAction* mClearTextClips = nullptr;
    QToolButton* btnSearchInsideTextClips = nullptr;
    QToolButton* btnContinueSearchInsideTextClips = nullptr;
    TextClipSearch* textClipSearch = nullptr;

    // The caption dialog for the selected clip (the list's double click and its menu
    // item); created on first use and kept.
    void EditTextClipCaption();
    TformTextClipCaptionInputDialog* formTextClipCaptionInputDialog = nullptr;

    // Commands of the editor's menus that have keyboard shortcuts; the main window
    // gives them their keys and makes them work wherever the focus is in it.
    QAction* mTextZoomIn = nullptr;
    QAction* mTextZoomDefault = nullptr;
    QAction* mTextZoomOut = nullptr;
    QAction* mFontProportional = nullptr;
    QAction* mFontMonospaced = nullptr;
    QAction* rvActionIndentInc = nullptr;
    QAction* rvActionIndentDec = nullptr;
    QAction* rvActionPasteSpecial = nullptr;
    QAction* mTextEditStrikeout = nullptr;
    QAction* mPrintTextclipPreview = nullptr;

    // Commands of the selected clip that the editor and the external editors provide.
    std::function<void()> OpenInDefaultTextEditor;

signals:
    // The clip to show beside the list: the one selected row's file, or empty when
    // not exactly one row is selected (the editor then empties).
    void CurrentTextClipChanged(const QString& path);
};
