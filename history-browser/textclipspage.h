#pragma once

#include <QWidget>

#include <functional>

class QAction;
class QLineEdit;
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
};
