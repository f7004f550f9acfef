#pragma once

#include "clipboard-manager/clipsource.h"
#include "clipboard-manager/preparedtext.h"
#include "widgets/filelistview.h"
#include "clipboard-manager/vostrelstate.h"
#include "common/serialworker.h"
#include "common/copiesfolder.h"

#include <QList>
#include <QPair>
#include <QPointer>
#include <QWidget>

#include <exception>
#include <functional>
#include <memory>
#include <optional>

class ClipInfoBalloon;
class PictureControl;
class QAction;
class QActionGroup;
class QKeyEvent;
class QLabel;
class QMenu;
class QSystemTrayIcon;
class QTimer;
class TJvClipboardMonitor;
class TformAbout;
class TformClipFileName;
class TformSendTo;
class TQDNonVisualArea;
class TSizeGripThemed;
class WindowMover;

namespace platform {
class Clipboard;
class DebouncedWriter;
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
    // Whether work handed to the workers beside the window (clip files, send-to
    // copies) still has results to come.
    bool busyBeside() const;

    // The forms the program creates after the main window, in this order: the
    // send-to configuration, the About box (which runs the version check when it is
    // due) and the target-folder dialog.
    void CreateForms();
    TformSendTo* sendToForm() const { return formSendTo; }
    TformClipFileName* clipFileNameForm() const { return formClipFileName; }

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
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
    QString WelcomeFile() const;
    void WelcomeIfDue();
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
    // Lets go of what a damped notice held for its trailing look.
    void ReleaseForTrailingLook();
    // ShowClipboardContent guarded against a look that starts while one runs.
    void LookAtClipboard();
    // Prepares what the look needs of the clip; true when that goes on beside the
    // window, which then finishes the look.
    bool PrepareLook();
    void FinishLook();
    void EndLook();
    bool TextClipOnClipboard() const;
    bool PictureOnClipboard() const;
    richtext::StyleSheet StylesForTextClip() const;
    bool PreparedForClipboard() const;
    static bool IsPreparedDocument(const richtext::Document& document, const richtext::Document& prepared);
    // The prepared text clip that the viewer shows, if it shows one.
    const PreparedText* PreparedForViewer() const;
    // The viewer's whole document text without blanks and controls at its ends.
    QString ViewerTrimmedText() const;
    // The viewer's document as RTF, with its information group when asked.
    QByteArray ViewerRtf(bool withInformation) const;
    void JvTimerTimer();
    void RichViewEditPaste(bool& DoDefault);
    void RichViewEditChange();
    // The hyperlink detection's style callback, over the viewer's style sheet.
    static void HyperlinkStyleCallback(richtext::StyleSheet& styles, int style, int& linkStyle, bool toHypertext);
    void OpenClipboardWithRetry();
    // Frees the picture of the clip before, once a clip of another kind is shown.
    void ReleasePicture();
    // Frees the file images made of a picture: a big picture's are big.
    void ReleasePictureFileImages();
    bool PictureChanged();
    QString BitmapMd5Hex(const QImage& bitmap) const;
    const QByteArray& BitmapFileImage(const QImage& bitmap) const;
    // Runs work beside the window, then what it returns on the window's thread, then
    // the rest of the look.
    void FinishLookAfter(std::function<std::function<void(TformMain&)>()> work);
    bool TextClipChanged();
    QString RvfMd5Hex() const;
    bool ReadDroppedFiles();
    void ShowClipTypeLetter(int clipType);
    void ScheduleTrailingLook();
    quint32 MillisecondsSinceLastTakenIn() const;
    // Tells the user about a clip (a picture that cannot be read or encoded, a clip
    // that cannot be written): once the look under way has ended, so that no message
    // holds up the clips copied while it stands, and only while no message of the
    // same cause is open.
    void TellAboutClip(const QString& cause, const QString& text);
    void ShowMessagesAfterLook();

    // History writers (writers.cpp). Each decides on the window's thread what to
    // write and has the clip writer write it beside the window, clips in the order
    // they came. Once the file is whole on the disk, LastClipFile holds its path
    // (unless a newer clip has come meanwhile) and `then` gets it; `then` gets an
    // empty text when nothing was written: nothing to write, or a failure. A writer
    // not asked to write, or meeting a repeat, does nothing. A failure of the
    // history variant is shown as the file-creation error; the callers of the
    // temporary variant report their own.
    using ClipWrittenHandler = std::function<void(const QString& path)>;
    void SaveTextClip(bool temporary, const ClipWrittenHandler& then = {});
    void SaveImageClip(bool temporary, const ClipWrittenHandler& then = {});
    void SaveFilesClip(bool temporary, const ClipWrittenHandler& then = {});
    QString DetectTextFormat(const QString& text) const;
    // The same for a document of these styles (any thread).
    static QString DetectTextFormatOf(const richtext::StyleSheet& styles, const QString& text);
    // content and name are called on the clip writer; name gets the folder (the clips
    // folder below the data folder, or the temporary one). The written digest becomes
    // the digest once the file is there, unless another clip has changed it meanwhile.
    void WriteClipBeside(bool temporary, const QString& clipsFolder, std::function<QByteArray()> content,
                         std::function<QString(const QString& folder)> name, QString* writtenDigest,
                         const QString& digest, const ClipWrittenHandler& then);
    void NothingWritten(const ClipWrittenHandler& then);
    // A new clip has no file yet.
    void ForgetLastClipFile();

    // Clip information (clipinformation.cpp).
    void UpdateClipInfo();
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
    void ShowFilesInHistoryBrowser(const QString& parameters, const QString& command);
    // Starts the history browser, or says why it cannot be started.
    void StartHistoryBrowser(const QStringList& arguments);
    platform::WindowEndpoint FindHistoryBrowserWindow() const;
    void SendCopyData(const QString& text, const platform::WindowEndpoint& window);

    // Menu commands and feedback (commands.cpp).
    void MainFormPopupMenuPopup();
    void BuildSoundDeviceMenu();
    void SoundDeviceClick(QAction* item);
    void mSoundOffClick();
    void PlayFeedbackSound();
    // The sound in the data folder, the user's own when there is one; else the one
    // that ships beside the programs, which a data folder elsewhere starts without.
    QString FeedbackSoundFile() const;
    void ClipChangedFeedback();
    void ToggleClipInfoBalloon();
    void HideClipInfoBalloon();
    void mClipInfoClick();
    void lblClipboardViewTypeClick();
    void mESCDummyClick();
    void mTransformtoPlainTextClick();
    void mOpenInDefAppClick();
    void mClearTheClipboardClick();
    void mOpenClipboardHistoryBrowserClick();
    void mAutoRunClick();
    void CreateAutostartLink();
    void RemoveAutostartLink();
    void mHelpClick();
    void mAboutClick();
    // Shows a dialog modally with the window's stay-on-top style switched off.
    void ShowModalFromNormalWindow(QWidget* dialog);
    void mStartHBWithVostrelClick();
    void mSaveClipboardHistoryForTextClick();
    void mSaveClipboardHistoryForImagesClick();
    void mSaveClipboardHistoryForFilesClick();
    void mBalloonHintClick();
    void mPOPUPDummyClick();
    void mExitClick();
    void RestartViaHelper();

    // Send-to (sendto.cpp).
    void mConfigureSendtoClick();
    void BuildSendToMenu();
    void SendToItemClick(QAction* item);
    void SendByMail(const QString& section);
    // Writes a file of a send-to target beside the window; write gets the path and
    // tells whether the file is whole.
    void SaveFileBeside(const QString& path, std::function<bool(const QString& path)> write);
    // Runs a send's work on the send-to worker with a busy cursor over the window
    // until every send's work is done, then hands the result over.
    template <typename Result>
    void SendBeside(std::function<Result()> work, std::function<void(Result)> done);
    void SaveIntoFolder(const QString& section);
    void SaveFilesIntoFolder(const QString& folder, const QString& stamp, bool requestName);
    void SaveTextIntoFolder(const QString& folder, const QString& stamp, const QString& format, int firstChars,
                            bool requestName);
    void SavePictureIntoFolder(const QString& folder, const QString& stamp, const QString& format, bool requestName);

    platform::Clipboard& clipboard_;
    BrowserAddressSource& browsers_;
    VostrelState S;
    BalloonHint BalloonHintInfo;
    bool FSizing = false;
    bool ColourKey = false;  // kept for its menu state; X11 has no colour-key windows
    int AlphaValue = 180;
    bool Shown = false;
    bool CentreOnFirstShow = false;
    // The welcome text waits until the clipboard's content at start has been taken in.
    bool WelcomePending = false;
    bool PendingTrailingLook = false;
    // The clipboard is held for the trailing look of a damped notice.
    bool HeldForTrailingLook = false;
    // What the look under way has to tell once it has ended: cause and text.
    QList<QPair<QString, QString>> MessagesAfterLook;
    quint32 LastHandledTick = 0;
    QImage PastedPicture;  // the clipboard's picture as the picture test read it
    std::optional<PreparedText> Prepared;  // the text clip of the look under way
    std::optional<PreparedText> Retired;   // the one before it
    // The bitmap file image of the picture last digested or measured, by cache key.
    mutable qint64 BitmapCacheKey = 0;
    mutable QByteArray BitmapCache;
    mutable QString BitmapCacheDigest;
    qint64 PngCacheKey = 0;
    QByteArray PngCache;  // the PNG of a big picture, made beside the window
    // The run's folder of temporary clips: it outlives the clip writer, which writes
    // into it.
    CopiesFolder TemporaryClips;
    // Writes the clip files, one after the other.
    SerialWorker ClipWriter;
    // Copies and writes for the send-to targets, which may take long without
    // holding up the history.
    SerialWorker SendToWorker;
    // Prepares big clips beside the window and frees them once they are done with.
    SerialWorker BigClipWorker;
    // Counts the clips taken in and the writes asked for: only the newest write
    // sets LastClipFile.
    quint64 ClipWriteSerial = 0;
    // Set once the window is being destroyed: results that still come are not taken up.
    bool Destroying = false;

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
    // Writes the window's rectangle soon after it changes, once the window has been
    // shown and given the stored one.
    platform::DebouncedWriter* WdwStateWriter = nullptr;
    WindowMover* Mover = nullptr;

    ClipInfoBalloon* BalloonHintWindow = nullptr;
    TformSendTo* formSendTo = nullptr;
    TformAbout* formAbout = nullptr;
    TformClipFileName* formClipFileName = nullptr;

    QMenu* MainFormPopupMenu = nullptr;
    QAction* mOpenClipboardHistoryBrowser = nullptr;
    QMenu* mSendthisClipto = nullptr;
    QAction* mConfigureSendto = nullptr;
    QAction* mTransformtoPlainText = nullptr;
    QAction* mOpenInDefApp = nullptr;
    QAction* mClearTheClipboard = nullptr;
    QAction* mClipInfo = nullptr;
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
    QMenu* mSound = nullptr;
    QAction* mSoundOff = nullptr;
    QActionGroup* SoundGroup = nullptr;
    QAction* mBalloonHint = nullptr;
    QAction* mPOPUPDummy = nullptr;
    QAction* mESCDummy = nullptr;
    QAction* mAutoRun = nullptr;
    QAction* mHelp = nullptr;
    QAction* mAbout = nullptr;
    QAction* mExit = nullptr;
    QAction* mDebugReenableCM = nullptr;
};
