#pragma once

#include "clipboard-manager/clipsource.h"
#include "widgets/filelistview.h"
#include "clipboard-manager/vostrelstate.h"

#include <QPointer>
#include <QWidget>

#include <exception>
#include <memory>
#include <optional>

class PictureControl;
class QAction;
class QKeyEvent;
class QLabel;
class QMenu;
class QSystemTrayIcon;
class QTimer;
class TJvClipboardMonitor;
class TQDNonVisualArea;
class TSizeGripThemed;
class WindowMover;

namespace platform {
class Clipboard;
class WindowStateKeeper;
struct WindowEndpoint;
}  // namespace platform

namespace richtext {
class RichViewEdit;
class StyleSheet;
}

// What the clip-information balloon shows: the picture of the clip's kind and the
// clip information text.
struct BalloonHint {
    enum Image { Picture = 0, FileList = 1, RichText = 2, PlainText = 3 };
    int imageIndex = PlainText;
    QString description;
};

// The clipboard manager's main window: a small borderless note that floats above
// other windows and shows the current clip, and the clip intake behind it.
class TformMain : public QWidget {
    Q_OBJECT
public:
    // The program folder is the running program's unless a test names another.
    TformMain(platform::Clipboard& clipboard, BrowserAddressSource& browsers, const QString& programFolder,
              QWidget* parent = nullptr);
    ~TformMain() override;

    const VostrelState& state() const { return S; }
    const BalloonHint& balloonHint() const { return BalloonHintInfo; }

    // Intake
    void ShowClipboardContent();

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void setVisible(bool visible) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    // The form as its designer left it (vostrelmain.cpp).
    void CreateComponents();
    void CreateMenu();
    QAction* AddMenuItem(QMenu* menu, const char* name, const QString& caption, void (TformMain::*handler)(),
                         bool checkable = false);
    void LayoutContent();
    // The plain-key shortcuts of the main menu, pressed anywhere in the window.
    bool TriggerPlainKeyShortcut(const QKeyEvent& event);
    // The window icon, the type letter and the not-fit sign stay above the content.
    void RaiseIndicators();

    // Start-up and shut-down (startup.cpp).
    void FormCreate(const QString& programFolder);
    void LoadSettings();
    void CopyWelcomeText();
    void FormShow();
    void FormActivate();
    void FormDestroy();
    void StoreFirstStartDone();
    void WriteOption(const QString& key, const QString& value);
    void WriteOption(const QString& key, bool value);
    void WriteOption(const QString& key, int value);

    // Clip intake (intake.cpp).
    void JvClipboardMonitorChange();
    void JvTimerTimer();
    void RichViewEditPaste(bool& DoDefault);
    void RichViewEditChange();
    // The hyperlink detection's style callback, over the viewer's style sheet.
    static void HyperlinkStyleCallback(richtext::StyleSheet& styles, int style, int& linkStyle, bool toHypertext);
    void OpenClipboardWithRetry();
    bool PictureChanged();
    QString BitmapMd5Hex(const QImage& bitmap) const;
    const QByteArray& BitmapFileImage(const QImage& bitmap) const;
    bool TextClipChanged();
    QString RvfMd5Hex() const;
    bool ReadDroppedFiles();
    void ShowClipTypeLetter(int clipType);
    void ScheduleTrailingLook();
    quint32 MillisecondsSinceLastTakenIn() const;

    // History writers (writers.cpp). Each returns, and leaves in LastClipFile, the
    // path of the clip file when that file is whole on the disk; an empty text when
    // it wrote nothing: not asked to, a repeat, nothing to write, or a failure. A
    // failure of the history variant has been shown as the file-creation error; the
    // callers of the temporary variant report their own.
    QString SaveTextClip(bool temporary);
    QString SaveImageClip(bool temporary);
    QString SaveFilesClip(bool temporary);
    QString DetectTextFormat(const QString& text) const;
    QString WriteTextClip(const QString& folder, bool temporary);
    // The folder a clip file goes into, created when missing; throws
    // ClipFiles::ClipFileError when it cannot be.
    QString ClipFolder(const QString& historyFolder, bool temporary) const;
    QString ClipWritten(const QString& path);
    QString ClipNotWritten(const std::exception& failure, bool temporary);

    // Clip information (clipinformation.cpp).
    void UpdateClipInfo();
    QString ForegroundWindowCaption() const;
    qint64 GraphicStreamSize(const QImage& picture) const;

    // Viewer window (viewer.cpp). The system commands the window handles, and the
    // caption hit-test code that makes a command a move by the mouse.
    static constexpr int SC_SIZE = 0xF000;
    static constexpr int SC_MOVE = 0xF010;
    static constexpr int HTCAPTION = 2;
    void StartWindowDrag(QWidget* pressed);
    void WMSysCommand(int command, QWidget* pressed);
    void WMExitSizeMove();
    void WMNCActivate(bool active);
    bool IsKeyDown(int virtualKey) const;
    void ApplyAlwaysOnTop();
    void ApplyFrame(bool on);
    void SetTransparentWindow(bool on);
    void UpdateTransparencyItems();
    void MarkFilesViewStyle(const QString& name);
    void CreateFileList();
    void ShowFileList();
    void ApplyFilesViewStyle();
    void SetListColumnWidth(const QString& path);
    void AutoSizeReportColumns();
    void UpdateNotFitIndicator();
    void SetWindowUpdateLock(QWidget* form, bool on);
    static QString LongerText(const QString& first, const QString& second);
    void OpenHyperlinkAt(const QPoint& globalPosition);
    // The paths of the file list on view, in its order.
    QStringList ShownFilePaths() const;
    void ShowPictureView();
    void ShowTextView();

    void FormMouseDown(Qt::MouseButton button, QWidget* pressed);
    void imgImageMouseDown(Qt::MouseButton button);
    void imgCoverMouseDown();
    void JvTransparentPanelMouseDown();
    void RichViewEditRVMouseDown();
    void JamFileListMouseDown();
    void RichViewEditMouseMove();
    void JvTimerCursorTimer();
    void imgImageDblClick();
    void imgCoverDblClick();
    void JvTransparentPanelDblClick();
    void RichViewEditDblClick();
    void imgIconClick();

    void mAlwasyontopClick();
    void mScaledownpictureClick();
    void mFrameClick();
    void mTransparentWindowClick();
    void mIncTransparencyClick();
    void mDecTransparencyClick();
    void mUseAlphaBlendClick();
    void mvsListClick();
    void mvsIconsClick();
    void mvsThumbnailsClick();
    void mvsReportClick();
    void ApplyFilesViewStyleCommand(const QString& name);

    // Opening the clip on view in its default program (openclip.cpp).
    void OpenCurrentClip(int kind);
    void OpenClipInDefaultApp(int kind);
    bool WaitForFile(const QString& fileName, int step, int limit);
    void ShowFilesInHistoryBrowser(const QString& parameters, const QString& command);
    platform::WindowEndpoint FindHistoryBrowserWindow() const;
    void SendCopyData(const QString& text, const platform::WindowEndpoint& window);

    // Menu commands and feedback (commands.cpp).
    void ClipChangedFeedback();
    void mStartHBWithVostrelClick();
    void mSaveClipboardHistoryForTextClick();
    void mSaveClipboardHistoryForImagesClick();
    void mSaveClipboardHistoryForFilesClick();
    void mBalloonHintClick();
    void mPOPUPDummyClick();
    void mExitClick();
    void RestartViaHelper();

    platform::Clipboard& clipboard_;
    BrowserAddressSource& browsers_;
    VostrelState S;
    BalloonHint BalloonHintInfo;
    bool FSizing = false;
    bool ColourKey = false;  // kept for its menu state; X11 has no colour-key windows
    int AlphaValue = 180;
    bool Shown = false;
    bool CentreOnFirstShow = false;
    bool PendingTrailingLook = false;
    quint32 LastHandledTick = 0;
    QImage PastedPicture;  // the clipboard's picture as the picture test read it
    // The bitmap file image of the picture last digested or measured, by cache key.
    mutable qint64 BitmapCacheKey = 0;
    mutable QByteArray BitmapCache;
    mutable QString BitmapCacheDigest;

    // Components.
    TJvClipboardMonitor* JvClipboardMonitor = nullptr;
    QTimer* JvTimer = nullptr;
    QTimer* JvTimerCursor = nullptr;
    QTimer* TrailingLookTimer = nullptr;
    PictureControl* imgImage = nullptr;
    QLabel* imgNotFit = nullptr;
    QLabel* imgIcon = nullptr;
    QLabel* imgIcon2 = nullptr;
    QLabel* lblClipboardViewType = nullptr;
    QWidget* imgFrameBottom = nullptr;
    QWidget* imgFrameLeft = nullptr;
    QWidget* imgFrameTop = nullptr;
    QWidget* imgFrameRight = nullptr;
    QWidget* imgCover = nullptr;
    richtext::RichViewEdit* RichViewEdit = nullptr;
    QWidget* JvTransparentPanel = nullptr;
    TQDNonVisualArea* QDNonVisualArea1 = nullptr;
    TSizeGripThemed* SizeGripThemed = nullptr;
    QPointer<FileListView> FileList;
    QSystemTrayIcon* JvTrayIcon = nullptr;
    std::unique_ptr<platform::WindowStateKeeper> WdwState;
    WindowMover* Mover = nullptr;

    QMenu* MainFormPopupMenu = nullptr;
    QAction* mStartHBWithVostrel = nullptr;
    QAction* mSaveClipboardHistoryForText = nullptr;
    QAction* mSaveClipboardHistoryForImages = nullptr;
    QAction* mSaveClipboardHistoryForFiles = nullptr;
    QAction* mAlwasyontop = nullptr;
    QAction* mScaledownpicture = nullptr;
    QAction* mFrame = nullptr;
    QAction* mTransparentWindow = nullptr;
    QAction* mIncTransparency = nullptr;
    QAction* mDecTransparency = nullptr;
    QAction* mUseAlphaBlend = nullptr;
    QAction* mvsList = nullptr;
    QAction* mvsIcons = nullptr;
    QAction* mvsThumbnails = nullptr;
    QAction* mvsReport = nullptr;
    QAction* mBalloonHint = nullptr;
    QAction* mPOPUPDummy = nullptr;
    QAction* mExit = nullptr;
};
