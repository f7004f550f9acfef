// Copying an image clip back, the zoom preview and the copy of its framed area.
#include "history-browser/pictureclipspage.h"

#include "history-browser/orbekmain.h"
#include "history-browser/pictureclipmodel.h"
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

void PictureClipsPage::DoCopyImageClipToClipboard()
{
    if (SelectedCount() != 1)
        return;
    const QString path = SelectedPath();
    platform::reportErrors([&] {
        QString error;
        const QImage picture = ReadPictureClip(path, error);
        if (picture.isNull())
            throw std::runtime_error(error.toStdString());
        form_->OpenClipboardWithRetry();
        const auto closed = qScopeGuard([this] { clipboard_->close(); });
        platform::ClipboardContent content;
        TformOrbek::PutOwnClipboardMarker(content);
        content.image = picture;
        clipboard_->setContent(content);
    });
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
    workers_.start([this, path, request] {
        QString error;
        const QImage picture = ReadPictureClip(path, error);
        QMetaObject::invokeMethod(this, [this, request, picture, error] {
            if (request != previewRequest_)
                return;
            previewLoading_ = false;
            if (picture.isNull())
                platform::showError(error);
            else
                ShowDecodedPreview(picture);
        });
    });
}

void PictureClipsPage::ShowDecodedPreview(const QImage& picture)
{
    imgLayer->setGeometry(JamFileListImageClips->rect());
    imgLayer->show();
    imgTop->setPicture(picture);
    QDBSelection->Initialize();
    imgTop->setGeometry(JamFileListImageClips->rect());
    imgTop->show();
    imgTop->raise();
    QDBSelection->show();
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

void PictureClipsPage::DoCopyZoomedPicture()
{
    const QImage& picture = imgTop->picture();
    if (picture.isNull())
        return;
    QImage copy = picture;
    if (QDBSelection->SelFrameVisible()) {
        const PictureScale scale{QDBSelection->ImgReduced(), QDBSelection->HMargins(), QDBSelection->FactorV(),
                                 QDBSelection->FactorH()};
        copy = picture.copy(FramePictureRect(QDBSelection->SelFrameRect(), scale, picture.size()));
    }
    platform::reportErrors([&] {
        form_->OpenClipboardWithRetry();
        const auto closed = qScopeGuard([this] { clipboard_->close(); });
        platform::ClipboardContent content;
        content.image = copy;
        clipboard_->setContent(content);
    });
}

void PictureClipsPage::EnableImageListTools(bool enabled)
{
    for (QWidget* tool : {static_cast<QWidget*>(btnSortImageClipsByDate), static_cast<QWidget*>(btnSortImageClipsBySize),
                          static_cast<QWidget*>(btnFilterImagsClipsByCreator), static_cast<QWidget*>(atbThumbnailSize)})
        tool->setEnabled(enabled);
}

void PictureClipsPage::mCopyPictureClipClick(QAction* sender)
{
    if (PreviewShown())
        DoCopyZoomedPicture();
    else
        DoCopyImageClipToClipboard();
    if (sender->objectName() == QLatin1String("mCopyPictureClipMinimize"))
        form_->HideMainWindowIntoTray();
}

void PictureClipsPage::SetStatusText(const QString& text)
{
    form_->HTMLStatusText->setText(text.toHtmlEscaped());
}
