#pragma once

#include <QWidget>

#include <functional>

class QAction;
class QLineEdit;
class QMenu;
class QToolButton;
class TJamFileList;

// The page "Text Clips": the list of text clips and, at its right, the editor panel.
// The main window's keyboard commands call the page's commands below; a command the
// page has not assigned does nothing.
class TextClipsPage : public QWidget {
    Q_OBJECT
public:
    explicit TextClipsPage(QWidget* parent = nullptr);

    TJamFileList* JamFileListTextClips = nullptr;
    QWidget* pnlRVE = nullptr;  // the editor panel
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
    QList<QAction*> ShortcutCommands() const;

    std::function<void()> CopyTextClipToClipboard;
    std::function<void()> FindNextInsideTextClips;
    std::function<void()> ResetClipNameFilter;
    // Lists the text clip folder anew.
    std::function<void()> ReloadTextClipList;
    // Commands of the selected clip that the editor and the scripts provide.
    std::function<void()> OpenInDefaultTextEditor;
    std::function<void()> EditTextClipCaption;
    std::function<void()> SaveTextClip;

signals:
    // The clip to show beside the list: the one selected row's file, or empty when
    // not exactly one row is selected (the editor then empties).
    void CurrentTextClipChanged(const QString& path);
};
