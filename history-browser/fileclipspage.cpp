#include "history-browser/fileclipspage.h"

#include "history-browser/jamfilelist.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSplitter>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

FileClipsPage::FileClipsPage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pageFileClips"));
    auto* splitter = new QSplitter(Qt::Horizontal, this);

    pnlFileClipsLeft = new QWidget(splitter);
    pnlFileClipsLeft->setObjectName(QStringLiteral("pnlFileClipsLeft"));
    auto* search = new QHBoxLayout;
    edtSearchFileClips = new QLineEdit(pnlFileClipsLeft);
    edtSearchFileClips->setObjectName(QStringLiteral("edtSearchFileClips"));
    btnSearchFileClips = new QToolButton(pnlFileClipsLeft);
    btnSearchFileClips->setObjectName(QStringLiteral("btnSearchFileClips"));
    btnSearchNextFileClip = new QToolButton(pnlFileClipsLeft);
    btnSearchNextFileClip->setObjectName(QStringLiteral("btnSearchNextFileClip"));
    search->addWidget(edtSearchFileClips, 1);
    search->addWidget(btnSearchFileClips);
    search->addWidget(btnSearchNextFileClip);
    lvFileClipsList = new QTreeView(pnlFileClipsLeft);
    lvFileClipsList->setObjectName(QStringLiteral("lvFileClipsList"));
    lvFileClipsList->setRootIsDecorated(false);
    lvFileClipsList->setSelectionBehavior(QAbstractItemView::SelectRows);
    auto* leftLayout = new QVBoxLayout(pnlFileClipsLeft);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->addLayout(search);
    leftLayout->addWidget(lvFileClipsList);

    auto* right = new QWidget(splitter);
    lblFilesInfo = new QLabel(right);
    lblFilesInfo->setObjectName(QStringLiteral("lblFilesInfo"));
    lblNotExistingFiles = new QLabel(right);
    lblNotExistingFiles->setObjectName(QStringLiteral("lblNotExistingFiles"));
    lblNotExistingFiles->hide();
    FileClipFiles = new TJamFileList(right);
    FileClipFiles->setObjectName(QStringLiteral("FileClipFiles"));
    pmFileClipEdit = new QMenu(FileClipFiles);
    pmFileClipEdit->setObjectName(QStringLiteral("pmFileClipEdit"));
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->addWidget(lblFilesInfo);
    rightLayout->addWidget(lblNotExistingFiles);
    rightLayout->addWidget(FileClipFiles);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(splitter);
}
