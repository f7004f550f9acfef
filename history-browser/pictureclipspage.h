#pragma once

#include "history-browser/ownkeys.h"

#include <QImage>
#include <QList>
#include <QListView>
#include <QPixmap>
#include <QPointer>
#include <QStringList>
#include <QThreadPool>
#include <QWidget>

#include <atomic>
#include <functional>
#include <memory>

class PictureClipModel;
class PictureControl;
class PictureThumbnails;
class SerialWorker;
class QAction;
class QDragEnterEvent;
class QDragMoveEvent;
class QDropEvent;
class QHBoxLayout;
class QLabel;
class QMenu;
class QSlider;
class QTimer;
class QToolButton;
class TQDBSelection;
class TformOrbek;
struct OrbekState;
struct PictureClipRow;
struct ShownPicture;
enum class PictureSort;

namespace platform {
class Clipboard;
struct FolderChange;
}  // namespace platform

// The list view of the image clips: thumbnails in a grid. It reports each row that
// its model removed once the removal is complete and the event loop has run, and the
// thumbnails it shows, so only those are made.
class TJamIconList : public QListView {
    Q_OBJECT
public:
    explicit TJamIconList(QWidget* parent = nullptr);

    void setModel(QAbstractItemModel* model) override;
    // The full paths of the selected items, in the order they were selected.
    QStringList selectedPaths() const;
    // The paths of the items now in sight.
    QSet<QString> VisiblePaths() const;

signals:
    void OnItemDeleted(QAbstractItemView* sender);
    // The part of the list in sight has changed.
    void ViewScrolled();

protected:
    bool event(QEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QList<QMetaObject::Connection> modelConnections_;
    int rowsBeforeReset_ = 0;
};

// The page "Picture Clips": the image clips as thumbnails, newest first, sorted by
// date or size and filtered by the program that made them; copying a clip back; the
// zoom preview laid over the list, in which a frame marks the area to copy. The main
// window's keyboard commands call the page's commands below; a command the page has
// not assigned does nothing.
class PictureClipsPage : public QWidget {
    Q_OBJECT
public:
    explicit PictureClipsPage(QWidget* parent = nullptr);
    ~PictureClipsPage() override;

    // Gives the page its window, the window's state and the clipboard, and assigns
    // the page's commands.
    void Bind(TformOrbek* form, OrbekState* state, platform::Clipboard* clipboard);

    // The toolbar above the list; it is also the drop target of image programs.
    QWidget* W7ToolBarImageClips = nullptr;
    QToolButton* btnSortImageClipsByDate = nullptr;
    QToolButton* btnSortImageClipsBySize = nullptr;
    QToolButton* btnFilterImagsClipsByCreator = nullptr;
    QSlider* atbThumbnailSize = nullptr;
    QLabel* pnlImageEditors = nullptr;
    TJamIconList* JamFileListImageClips = nullptr;
    QWidget* imgLayer = nullptr;
    PictureControl* imgTop = nullptr;
    TQDBSelection* QDBSelection = nullptr;
    QMenu* advpmnPictures = nullptr;
    QAction* mCopyPictureClip = nullptr;
    QAction* mCopyPictureClipMinimize = nullptr;
    QAction* mOpenindefImageEditor = nullptr;
    QAction* mZoomPreviewHere = nullptr;
    QAction* mDeleteSelectedImageClips = nullptr;
    QAction* mClearImageClips = nullptr;
    QMenu* advpmnImageEditorButtons = nullptr;
    QAction* mRemoveThisImageEditorButton = nullptr;
    QMenu* advpmnImageClipsCreators = nullptr;
    QAction* mNone = nullptr;
    QTimer* SelActivationTimer = nullptr;
    PictureClipModel* ImageClips = nullptr;
    PictureThumbnails* Thumbnails = nullptr;
    // The icons of the image-editor buttons, 16 by 16, and their grey looks, index
    // for index; an icon stays for the whole run, also when its button goes.
    QList<QPixmap> ilImageEditors;
    QList<QPixmap> ilImageEditorsDisabled;

    // Commands of the page, assigned by Bind.
    // Whether the zoom preview is shown.
    std::function<bool()> ZoomPreviewShown;
    std::function<void()> HideZoomPreview;
    std::function<void()> CopyZoomedPicture;
    std::function<void()> CopyImageClipToClipboard;
    // Lists the image clip folder anew.
    std::function<void()> ListImageClips;
    // Builds the menu of image creators from the window's ImageCreators.
    std::function<void()> BuildCreatorMenu;

    // What the upkeep of the history gives the page, when assigned: the purge of the
    // image folder to its maximum (true when it deleted clips), the start of the
    // timer that rebuilds the creators after such a purge, deleting the selected
    // clips and clearing them all.
    std::function<bool()> PurgeImageClips;
    std::function<void()> StartPurgeTimer;
    std::function<void()> DeleteSelectedImageClips;
    std::function<void()> ClearImageClips;
    // What the image-editor toolbar and the external editors give the page, when
    // assigned: a button of the toolbar for a value of the settings file (a stored
    // hint or a program file), the grey pictures of all, the buttons' state after the
    // selection changed, the menu's items before it opens, a clip opened through a
    // copy in the program for ".png" files (program empty) or in the given program
    // file or desktop entry, and the end of the watch over copies opened outside.
    std::function<void(const QString& value)> AddImageEditorButton;
    std::function<void()> BuildGreyImageList;
    std::function<void()> UpdateImageEditorButtons;
    std::function<void()> advpmnPicturesPopup;
    std::function<void(const QString& path, const QString& program)> OpenClipInExternalProgram;
    std::function<void()> StopTempFileWatcher;
    // Whether the graphics helper runs, and its start from the program folder, which
    // says why when the helper cannot be started; tests replace them.
    std::function<bool()> GraphicsHelperRunning;
    std::function<void(const QString& program)> StartGraphicsHelper;

    // Whether the preview waits for its picture to be decoded.
    bool PreviewLoading() const { return previewLoading_; }
    // Whether a copy's picture is still being read or encoded.
    bool CopyBusy() const;

    // Keeps the list in step with the image clip folder's changes (the history
    // upkeep's watcher delivers them); changes seen during a listing wait for its end.
    void FollowImageClipFolder(const QList<platform::FolderChange>& changes);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateToolbar();
    void CreateMenus();
    void CreateImageEditorMenu();
    void CreatePreview();

    // The list (pictureclipslist.cpp).
    void DoListImageClips();
    void JamFileListImageClipsAddItem(const QList<PictureClipRow>& rows);
    void JamFileListImageClipsSearchProgress(int filesFound);
    void JamFileListImageClipsEndSearch();
    void AddLaterClip(const PictureClipRow& row);
    void DoBuildCreatorMenu();
    void UpdateImageClipsCaption();
    void SetSortButtonLooks(bool descending, PictureSort column);
    void btnSortImageClipsByDateClick();
    void btnSortImageClipsBySizeClick();
    void btnFilterImagsClipsByCreatorClick();
    void mNoneClick();
    void CreatorMenuItemClick(QAction* item);
    void SetFilterButtonLook(const QString& caption, int image);
    void SetCreatorFilter(const QString& creator, const QString& caption, int image);
    void atbThumbnailSizeChange(int position);
    void JamFileListImageClipsKeyUp(int key);
    void StepSelection(int step);
    void StartPelkOnce();
    int SelectedCount() const;
    QString SelectedPath() const;

    // The image-editor toolbar (imageeditorbuttons.cpp).
    void DoAddImageEditorButton(const QString& value);
    void DoBuildGreyImageList();
    void DoUpdateImageEditorButtons();
    void DoAdvpmnPicturesPopup();
    // The editor buttons in the toolbar's order, left to right.
    QList<QToolButton*> ImageEditorButtons() const;
    void SetImageEditorButtonIcon(QToolButton* button);
    void SaveImageEditors();
    void NotifyGraphicsHelper();
    void ShowDropAreaHover(bool hover);
    void DropFileTargetImageEditorsDragOver(QDragMoveEvent* event);
    void DropFileTargetImageEditorsLeave();
    void DropFileTargetImageEditorsDrop(QDropEvent* event);
    void pnlImageEditorsMouseEnter();
    void pnlImageEditorsMouseLeave();
    void pnlImageEditorsClick();
    void StartGraphicsHelperProgram();
    void ImageEditorButtonClick(QToolButton* button);
    void ImageEditorButtonContextPopup(QToolButton* button, const QPoint& position);
    void mRemoveThisImageEditorButtonClick();

    // Copy and preview (picturepreview.cpp).
    // copied runs once the picture is on the clipboard, never after a failure.
    void DoCopyImageClipToClipboard(std::function<void()> copied = {});
    void DoShowZoomPreview(const QString& path);
    void ShowDecodedPreview(const QString& path, const ShownPicture& picture);
    // Reads (or encodes) a PNG file image beside the window, then puts it on the
    // clipboard; a failure is shown as the reader's error.
    void PutPictureOnClipboard(std::function<QByteArray(QString& error)> read, bool withMarker,
                               std::function<void()> copied = {});
    // A busy cursor over the page while a copy or the preview's picture is on its way.
    void ShowBusyState();
    void DoHideZoomPreview();
    void DoCopyZoomedPicture(std::function<void()> copied = {});
    void EnableImageListTools(bool enabled);
    void SelActivationTimerTimer();
    void mCopyPictureClipClick(QAction* sender);
    void SetStatusText(const QString& text);
    bool PreviewShown() const;

    TformOrbek* form_ = nullptr;
    OrbekState* S = nullptr;
    platform::Clipboard* clipboard_ = nullptr;
    QToolButton* LastImageSortButton = nullptr;
    bool shownOnce_ = false;
    OwnKeys listKeys_;  // the keys the list acts on
    // The creator of the filter; empty: every clip.
    QString creatorFilter_;
    // The listing now running, which stops when the flag is set.
    std::shared_ptr<std::atomic_bool> listingStopped_;
    // Changes of the folder seen while a listing runs, handled at its end.
    QList<platform::FolderChange> changesWhileListing_;
    // The picture the preview waits for; a later request replaces an earlier one.
    int previewRequest_ = 0;
    bool previewLoading_ = false;
    // The clip the preview shows, and whether it shows it as a placeholder.
    QString previewPath_;
    bool previewPlaceholder_ = false;
    // Reads and encodes the pictures of copies, one after the other.
    std::unique_ptr<SerialWorker> copyWorker_;
    // The editor buttons and the drop panel, in this order, 10 pixels apart.
    QHBoxLayout* imageEditorsLayout_ = nullptr;
    // Run-wide number of the editor buttons made; none made yet while 0.
    int imageEditorButtonCount_ = 0;
    // The editor button whose menu was opened last.
    QPointer<QToolButton> rememberedEditorButton_;
    // Rewrites the toolbar's section and then tells the graphics helper, in order,
    // beside the window.
    std::unique_ptr<SerialWorker> imageEditorsWriter_;
    // Lists the folder and decodes the preview's pictures.
    QThreadPool workers_;
};
