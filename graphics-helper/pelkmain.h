#pragma once

#include "graphics-helper/programshortcuts.h"

#include <QFutureWatcher>
#include <QWidget>

class QCheckBox;
class QLabel;
class QListWidgetItem;
class QPushButton;
class QStatusBar;
class ShortcutIconList;

namespace platform {
struct WindowMessage;
}  // namespace platform

// The graphics helper's window: the known graphics programs installed here, as large
// icons to drag onto the history browser's image-editor toolbar, those already on it
// with a grey caption.
class TformPelk : public QWidget {
    Q_OBJECT
public:
    // The program folder is the running program's unless a test names another; the
    // applications folders are the desktop's unless a test names others.
    explicit TformPelk(const QString& programFolder, const QStringList& applicationFolders,
                       QWidget* parent = nullptr);
    ~TformPelk() override;

    const QString& SettingsFile() const { return IniPath; }
    ShortcutIconList* ShortcutList() const { return JamFileList; }
    QString StatusText() const;

    qint64 WMImageEditorsChanged(const platform::WindowMessage& message);
    void MarkProgramsOnToolbar();

signals:
    // The search ended and its shortcuts are listed; the window takes notices from now on.
    void ProgramsLoaded();

private:
    void FormCreate(const QString& programFolder);
    void LoadPrograms(const QStringList& names);
    void ShowPrograms(const QList<ProgramShortcut>& shortcuts);
    void JamFileListAddItem(QListWidgetItem* item, const ProgramShortcut& shortcut);
    void JamFileListChange();
    void chkLargeIconsClick();
    void btnClosePelkClick();

    QString ExeDir;
    QString DataDir;
    QString IniPath;
    QStringList ApplicationFolders;

    QLabel* lblHint = nullptr;
    ShortcutIconList* JamFileList = nullptr;
    QCheckBox* chkLargeIcons = nullptr;
    QPushButton* btnClosePelk = nullptr;
    QStatusBar* StatusBar = nullptr;

    QList<ProgramShortcut> shortcuts_;
    QFutureWatcher<QList<ProgramShortcut>> search_;
    bool searching_ = false;
};
