/*
 * Builds the Text Clips page: a horizontal splitter with the search bar, the copy button and the
 * clip list on the left, and the editor panel on the right. It creates the list's pop-up menu
 * items and the TextClipSearch that ties the list, the search box and its buttons to the editor.
 * The editor's zoom, font, indent, paste, strikeout and print actions are stored in the page's
 * fields, so the main window can reach them. The name filter box and its button are created but
 * hidden.
 */
#include "history-browser/textclipspage.h"

#include "history-browser/jamfilelist.h"
#include "history-browser/textclipeditor.h"
#include "history-browser/textclipsearch.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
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
    auto* toolBar = new QHBoxLayout;
    edtSearchInClips = new QLineEdit(left);
    edtSearchInClips->setObjectName(QStringLiteral("edtSearchInClips"));
    toolBar->addWidget(edtSearchInClips, 1);
    btnSearchInsideTextClips = new QToolButton(left);
    btnContinueSearchInsideTextClips = new QToolButton(left);
    toolBar->addWidget(btnSearchInsideTextClips);
    toolBar->addWidget(btnContinueSearchInsideTextClips);
    edtSearchClipNames = new QLineEdit(left);
    edtSearchClipNames->setObjectName(QStringLiteral("edtSearchClipNames"));
    edtSearchClipNames->hide();
    btnSearchTextClips = new QToolButton(left);
    btnSearchTextClips->setObjectName(QStringLiteral("btnSearchTextClips"));
    btnSearchTextClips->hide();
    btnCopy = new QToolButton(left);
    btnCopy->setObjectName(QStringLiteral("btnCopy"));
    btnCopy->setText(QStringLiteral("Copy"));
    btnCopy->setToolTip(QStringLiteral("Copy the selected Text Clip (with Ctrl: and minimize)"));
    // Copy starts disabled and is not connected here.
    btnCopy->setEnabled(false);
    toolBar->addWidget(btnCopy);
    leftLayout->addLayout(toolBar);
    JamFileListTextClips = new TJamFileList(left);
    JamFileListTextClips->setObjectName(QStringLiteral("JamFileListTextClips"));
    // Single selection matches TextClipSearch, which takes the first selected row as the only one.
    JamFileListTextClips->setSelectionMode(QAbstractItemView::SingleSelection);
    JamFileListTextClips->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // CustomContextMenu makes the list emit customContextMenuRequested instead of showing a menu
    // of its own; pmTextClips is not connected to it here.
    JamFileListTextClips->setContextMenuPolicy(Qt::CustomContextMenu);
    leftLayout->addWidget(JamFileListTextClips);

    pmTextClips = new QMenu(this);
    pmTextClips->setObjectName(QStringLiteral("pmTextClips"));
    // The helper adds an item to pmTextClips and sets its object name from a C string, so each
    // item can be found by that name.
    const auto item = [this](const char* name, const QString& caption) {
        QAction* action = pmTextClips->addAction(caption);
        action->setObjectName(QLatin1String(name));
        return action;
    };
    mTextClipCopy = item("mTextClipCopy", QStringLiteral("Copy Text-Clip (Ctrl-C)"));
    mTextClipCopyMinimize = item("mTextClipCopyMinimize", QStringLiteral("Copy Text-Clip and Minimize (F5)"));
    mOpenInDefEditor = item("mOpenInDefEditor", QStringLiteral("Open in def. Text Editor (Return/Enter)"));
    mEditTextClipName = item("mEditTextClipName", QStringLiteral("Edit Clip Caption, Properties (Doubleclick)"));
    mDeleteSelTextClip = item("mDeleteSelTextClip", QStringLiteral("Delete this Text Clip (Delete)"));
    pmTextClips->addSeparator();
    mClearTextClips = item("mClearTextClips", QStringLiteral("CLEAR the whole Text Clips list!"));
    // The editor panel is the splitter's second child; with a stretch factor only on index 0,
    // extra width goes to the list side.
    pnlRVE = new QWidget(splitter);
    pnlRVE->setObjectName(QStringLiteral("pnlRVE"));
    splitter->setStretchFactor(0, 1);
    // The editor gets the clipboard and the window's zoom by reference; it is a child of pnlRVE
    // and is placed in the panel's layout next.
    textEditor = new TextClipEditor(clipboard, textEditorZoom, pnlRVE);
    auto* editorLayout = new QVBoxLayout(pnlRVE);
    editorLayout->setContentsMargins(0, 0, 0, 0);
    editorLayout->addWidget(textEditor);
    // Created after the list, the search widgets and the editor because it holds references to all
    // of them; the page is its parent.
    textClipSearch = new TextClipSearch(*JamFileListTextClips, *edtSearchInClips, *btnSearchInsideTextClips,
                                        *btnContinueSearchInsideTextClips, *textEditor, this);

    // These pointers are the editor's own actions, so a shortcut given to one here works on the
    // editor's menu item.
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

    // The splitter fills the whole page with no margin.
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(splitter);
}
