#pragma once

#include <QStringList>
#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;
class QMenu;
class QToolButton;
class QTreeView;
class TJamFileList;

// The page "File Clips": at the left the list of file clips, at the right the file
// pane with the files of the selected clip. The main window's keyboard commands and
// its commands from outside call the page's commands below; a command the page has
// not assigned does nothing.
class FileClipsPage : public QWidget {
    Q_OBJECT
public:
    explicit FileClipsPage(QWidget* parent = nullptr);

    QWidget* pnlFileClipsLeft = nullptr;
    QTreeView* lvFileClipsList = nullptr;
    TJamFileList* FileClipFiles = nullptr;
    QMenu* pmFileClipEdit = nullptr;
    QLineEdit* edtSearchFileClips = nullptr;
    QToolButton* btnSearchFileClips = nullptr;
    QToolButton* btnSearchNextFileClip = nullptr;
    QLabel* lblFilesInfo = nullptr;
    QLabel* lblNotExistingFiles = nullptr;

    std::function<void()> CopyFileClipToClipboard;
    std::function<void()> SearchNextFileClip;
    // Lists the file clip folder anew.
    std::function<void()> LoadFileClipList;
    // Shows the paths in the file pane, none of the clips being selected, with the
    // notice of missing files brought up to date.
    std::function<void(const QStringList& paths)> ShowFilesInPane;
};
