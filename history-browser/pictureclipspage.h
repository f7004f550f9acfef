#pragma once

#include <QWidget>

#include <functional>

class QLabel;
class QSlider;
class TJamFileList;

// The page "Picture Clips": the list of image clips with its toolbar (thumbnail
// size, image-editor drop area) and the zoom preview. The main window's keyboard
// commands call the page's commands below; a command the page has not assigned
// does nothing.
class PictureClipsPage : public QWidget {
    Q_OBJECT
public:
    explicit PictureClipsPage(QWidget* parent = nullptr);

    TJamFileList* JamFileListImageClips = nullptr;
    QSlider* atbThumbnailSize = nullptr;
    QLabel* pnlImageEditors = nullptr;

    // Whether the zoom preview is shown.
    std::function<bool()> ZoomPreviewShown;
    std::function<void()> HideZoomPreview;
    std::function<void()> CopyZoomedPicture;
    std::function<void()> CopyImageClipToClipboard;
    // A button of the image-editor toolbar for a program (the settings' value and
    // the lower-case extension of its program file), and the grey pictures of all.
    std::function<void(const QString& value, const QString& extension)> AddImageEditorButton;
    std::function<void()> BuildGreyImageList;
    // Lists the image clip folder anew.
    std::function<void()> ListImageClips;
};
