// Copying an image clip back, the zoom preview and the copy of its framed area.
#include "history-browser/pictureclipspage.h"

#include "common/serialworker.h"
#include "history-browser/orbekmain.h"
#include "history-browser/pictureclipmodel.h"
#include "history-browser/picturefile.h"
#include "platform/clipboard/clipboard.h"
#include "platform/dialogs/dialogs.h"
#include "widgets/picturecontrol.h"
#include "widgets/qdbselframe.h"
#include "widgets/screencursor.h"

#include <QAction>
#include <QLabel>
#include <QScopeGuard>
#include <QSlider>
#include <QTimer>
#include <QToolButton>

namespace {

const QString PreviewStatus = QStringLiteral(
    "Press the \"Escape\" key to close the Image Clip Preview  -  Press Ctrl-C to copy this bitmap or a selected area "
    "back to the clipboard  -  Navigate with Space/BackSpace");

}  // namespace

// The stored file goes back as it is: a big picture is neither decoded nor encoded,
// and its bytes are read and checked beside the window.
void PictureClipsPage::DoCopyImageClipToClipboard(std::function<void()> copied)
{
    if (SelectedCount() != 1)
        return;
    PutPictureOnClipboard([path = SelectedPath()](QString& error) { return ReadPictureClipFile(path, error); }, true,
                          std::move(copied));
}

void PictureClipsPage::PutPictureOnClipboard(std::function<QByteArray(QString& error)> read, bool withMarker,
                                             std::function<void()> copied)
{
    struct Read {
        QByteArray png;
        QString error;
    };
    copyWorker_->run<Read>(
        this,
        [read = std::move(read)] {
            Read result;
            result.png = read(result.error);
            return result;
        },
        [this, withMarker, copied](const Read& result) {
            ShowBusyState();
            const bool put = platform::reportErrors([&] {
                if (result.png.isEmpty())
                    throw std::runtime_error(result.error.toStdString());
                platform::ClipboardContent content;
                if (withMarker)
                    TformOrbek::PutOwnClipboardMarker(content);
                content.png = result.png;
                form_->PutOnClipboard(content);
            });
            if (put && copied)
                copied();
        });
    ShowBusyState();
}

bool PictureClipsPage::CopyBusy() const
{
    return copyWorker_->unanswered() > 0;
}

void PictureClipsPage::ShowBusyState()
{
    if (CopyBusy() || previewLoading_)
        setCursor(Qt::BusyCursor);
    else
        unsetCursor();
}

bool PictureClipsPage::PreviewShown() const
{
    return imgTop->isVisible();
}

// The picture is decoded before anything of the preview shows: a clip that cannot be
// read leaves the list as it was.
void PictureClipsPage::DoShowZoomPreview(const QString& path)
{
    const int request = ++previewRequest_;
    previewLoading_ = true;
    ShowBusyState();
    // Decoded at the size it is shown at, never bigger.
    const QSize box = JamFileListImageClips->size();
    workers_.start([this, path, request, box] {
        QString error;
        const ShownPicture picture = ReadShownPicture(path, box, error);
        QMetaObject::invokeMethod(this, [this, path, request, picture, error] {
            if (request != previewRequest_)
                return;
            previewLoading_ = false;
            ShowBusyState();
            if (picture.shown.isNull())
                platform::showError(error);
            else
                ShowDecodedPreview(path, picture);
        });
    });
}

void PictureClipsPage::ShowDecodedPreview(const QString& path, const ShownPicture& picture)
{
    previewPath_ = path;
    previewPlaceholder_ = picture.placeholder;
    imgLayer->setGeometry(JamFileListImageClips->rect());
    imgLayer->show();
    imgTop->setPicture(picture.shown, picture.size);
    QDBSelection->Initialize();
    imgTop->setGeometry(JamFileListImageClips->rect());
    imgTop->show();
    imgTop->raise();
    // A placeholder has no pixels to frame.
    QDBSelection->setVisible(!picture.placeholder);
    EnableImageListTools(false);
    QDBSelection->Initialize();
    QDBSelection->SetActive(false);
    SelActivationTimer->start();
    SetStatusText(PreviewStatus);
}

void PictureClipsPage::SelActivationTimerTimer()
{
    SelActivationTimer->stop();
    QDBSelection->SetActive(true);
    QDBSelection->raise();
}

void PictureClipsPage::DoHideZoomPreview()
{
    ++previewRequest_;
    previewLoading_ = false;
    ShowBusyState();
    previewPath_.clear();
    previewPlaceholder_ = false;
    SelActivationTimer->stop();
    EnableImageListTools(true);
    QDBSelection->hide();
    // The frame sets the application-wide cursor while it works.
    ScreenCursor::Set(Qt::ArrowCursor);
    imgTop->hide();
    imgTop->setPicture(QImage());
    imgLayer->hide();
    JamFileListImageClips->setEnabled(true);
    SetStatusText(QString());
}

// The framed area is read from the file and encoded beside the window; the whole
// picture goes as the file is.
void PictureClipsPage::DoCopyZoomedPicture(std::function<void()> copied)
{
    const QString path = previewPath_;
    if (path.isEmpty())
        return;
    if (previewPlaceholder_ || !QDBSelection->SelFrameVisible()) {
        PutPictureOnClipboard([path](QString& error) { return ReadPictureClipFile(path, error); }, false,
                              std::move(copied));
        return;
    }
    const PictureScale scale{QDBSelection->ImgReduced(), QDBSelection->HMargins(), QDBSelection->FactorV(),
                             QDBSelection->FactorH()};
    const QRect area = FramePictureRect(QDBSelection->SelFrameRect(), scale, imgTop->pictureSize());
    PutPictureOnClipboard([path, area](QString& error) { return EncodePictureArea(path, area, error); }, false,
                          std::move(copied));
}

void PictureClipsPage::EnableImageListTools(bool enabled)
{
    for (QWidget* tool : {static_cast<QWidget*>(btnSortImageClipsByDate), static_cast<QWidget*>(btnSortImageClipsBySize),
                          static_cast<QWidget*>(btnFilterImagsClipsByCreator), static_cast<QWidget*>(atbThumbnailSize)})
        tool->setEnabled(enabled);
}

void PictureClipsPage::mCopyPictureClipClick(QAction* sender)
{
    // A copy that failed leaves the window where it was, its message in front.
    std::function<void()> minimize;
    if (sender->objectName() == QLatin1String("mCopyPictureClipMinimize"))
        minimize = [this] { form_->HideMainWindowIntoTray(); };
    if (PreviewShown())
        DoCopyZoomedPicture(std::move(minimize));
    else
        DoCopyImageClipToClipboard(std::move(minimize));
}

void PictureClipsPage::SetStatusText(const QString& text)
{
    form_->HTMLStatusText->setText(text.toHtmlEscaped());
}
