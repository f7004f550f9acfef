#include "history-browser/pictureclipspage.h"

#include "history-browser/jamfilelist.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>
#include <QVBoxLayout>

PictureClipsPage::PictureClipsPage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pagePicClips"));
    auto* toolbar = new QHBoxLayout;
    atbThumbnailSize = new QSlider(Qt::Horizontal, this);
    atbThumbnailSize->setObjectName(QStringLiteral("atbThumbnailSize"));
    atbThumbnailSize->setRange(1, 12);
    atbThumbnailSize->setValue(2);
    atbThumbnailSize->setPageStep(1);
    atbThumbnailSize->setMaximumWidth(120);
    toolbar->addWidget(atbThumbnailSize);
    pnlImageEditors = new QLabel(QStringLiteral("Drop Image Programs here..."), this);
    pnlImageEditors->setObjectName(QStringLiteral("pnlImageEditors"));
    toolbar->addWidget(pnlImageEditors, 1);
    JamFileListImageClips = new TJamFileList(this);
    JamFileListImageClips->setObjectName(QStringLiteral("JamFileListImageClips"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(toolbar);
    layout->addWidget(JamFileListImageClips);
}
