#include "history-browser/textclipspage.h"

#include "history-browser/jamfilelist.h"
#include "history-browser/textclipeditor.h"
#include "history-browser/textclipsearch.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

TextClipsPage::TextClipsPage(platform::Clipboard& clipboard, int& textEditorZoom, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pageTextClips"));
    auto* splitter = new QSplitter(Qt::Horizontal, this);
    auto* left = new QWidget(splitter);
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    auto* searchBar = new QHBoxLayout;
    edtSearchInClips = new QLineEdit(left);
    edtSearchInClips->setObjectName(QStringLiteral("edtSearchInClips"));
    searchBar->addWidget(edtSearchInClips);
    btnSearchInsideTextClips = new QToolButton(left);
    btnContinueSearchInsideTextClips = new QToolButton(left);
    searchBar->addWidget(btnSearchInsideTextClips);
    searchBar->addWidget(btnContinueSearchInsideTextClips);
    leftLayout->addLayout(searchBar);
    JamFileListTextClips = new TJamFileList(left);
    JamFileListTextClips->setObjectName(QStringLiteral("JamFileListTextClips"));
    leftLayout->addWidget(JamFileListTextClips);
    pnlRVE = new QWidget(splitter);
    pnlRVE->setObjectName(QStringLiteral("pnlRVE"));
    splitter->setStretchFactor(0, 1);
    textEditor = new TextClipEditor(clipboard, textEditorZoom, pnlRVE);
    auto* editorLayout = new QVBoxLayout(pnlRVE);
    editorLayout->setContentsMargins(0, 0, 0, 0);
    editorLayout->addWidget(textEditor);
    textClipSearch = new TextClipSearch(*JamFileListTextClips, *edtSearchInClips, *btnSearchInsideTextClips,
                                        *btnContinueSearchInsideTextClips, *textEditor, this);
    FindNextInsideTextClips = [this] { textClipSearch->FindNextInsideTextClips(); };

    mTextZoomIn = textEditor->mTextZoomIn;
    mTextZoomDefault = textEditor->mTextZoomDefault;
    mTextZoomOut = textEditor->mTextZoomOut;
    mFontProportional = textEditor->mFontProportional;
    mFontMonospaced = textEditor->mFontMonospaced;
    rvActionIndentInc = textEditor->mTextEditIncreaseIndent;
    rvActionIndentDec = textEditor->mTextEditDecreaseIndent;
    rvActionPasteSpecial = textEditor->mPasteSpecial;
    mTextEditStrikeout = textEditor->mTextEditStrikeout;
    mPrintTextclipPreview = textEditor->mPrintTextclipPreview;

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(splitter);
}

QList<QAction*> TextClipsPage::ShortcutCommands() const
{
    return {mTextZoomIn,        mTextZoomDefault,  mTextZoomOut,         mFontProportional,  mFontMonospaced,
            rvActionIndentInc, rvActionIndentDec, rvActionPasteSpecial, mTextEditStrikeout, mPrintTextclipPreview};
}
