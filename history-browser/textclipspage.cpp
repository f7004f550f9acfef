#include "history-browser/textclipspage.h"

#include "history-browser/jamfilelist.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QSplitter>
#include <QVBoxLayout>

TextClipsPage::TextClipsPage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pageTextClips"));
    auto* splitter = new QSplitter(Qt::Horizontal, this);
    auto* left = new QWidget(splitter);
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    edtSearchInClips = new QLineEdit(left);
    edtSearchInClips->setObjectName(QStringLiteral("edtSearchInClips"));
    leftLayout->addWidget(edtSearchInClips);
    JamFileListTextClips = new TJamFileList(left);
    JamFileListTextClips->setObjectName(QStringLiteral("JamFileListTextClips"));
    leftLayout->addWidget(JamFileListTextClips);
    pnlRVE = new QWidget(splitter);
    pnlRVE->setObjectName(QStringLiteral("pnlRVE"));
    splitter->setStretchFactor(0, 1);
    const auto command = [this](const char* name, bool checkable = false) {
        auto* action = new QAction(this);
        action->setObjectName(QLatin1String(name));
        action->setCheckable(checkable);
        return action;
    };
    mTextZoomIn = command("mTextZoomIn");
    mTextZoomDefault = command("mTextZoomDefault");
    mTextZoomOut = command("mTextZoomOut");
    mFontProportional = command("mFontProportional", true);
    mFontMonospaced = command("mFontMonospaced", true);
    rvActionIndentInc = command("rvActionIndentInc");
    rvActionIndentDec = command("rvActionIndentDec");
    rvActionPasteSpecial = command("rvActionPasteSpecial");
    mTextEditStrikeout = command("mTextEditStrikeout", true);
    mPrintTextclipPreview = command("mPrintTextclipPreview");

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(splitter);
}

QList<QAction*> TextClipsPage::ShortcutCommands() const
{
    return {mTextZoomIn,        mTextZoomDefault,  mTextZoomOut,         mFontProportional,  mFontMonospaced,
            rvActionIndentInc, rvActionIndentDec, rvActionPasteSpecial, mTextEditStrikeout, mPrintTextclipPreview};
}
