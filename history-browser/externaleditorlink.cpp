// The window's part in handing clips to other programs: which clip of which list
// goes out, and where the changes that come back land.
#include "history-browser/orbekmain.h"

#include "history-browser/boldtabbar.h"
#include "history-browser/externaleditors.h"
#include "history-browser/jamfilelist.h"
#include "history-browser/optionspage.h"
#include "history-browser/pictureclipspage.h"
#include "history-browser/textclipeditor.h"
#include "history-browser/textclipspage.h"

#include <QCheckBox>

void TformOrbek::BindExternalEditors()
{
    TextClipEditor* const editor = pageTextClips->textEditor;
    externalEditors_ = new ExternalEditors(*editor, this);
    externalEditors_->PropagationOn = [this] { return pageOptions->chkPropagateExternalChanges->isChecked(); };
    externalEditors_->TextPageActive = [this] { return pagerHistory->currentWidget() == pageTextClips; };
    externalEditors_->PicturePageActive = [this] { return pagerHistory->currentWidget() == pagePicClips; };
    externalEditors_->ReloadPictureList = [this] {
        if (pagePicClips->ListImageClips)
            pagePicClips->ListImageClips();
    };
    // What earlier runs left in the folder of copies goes now.
    externalEditors_->CopiesFolder();
    editor->ScriptInputFolder = [this] { return externalEditors_->CopiesFolder(); };
    editor->ScriptInputWritten = [this](const QString& path) { externalEditors_->ScriptInputWritten(path); };

    pageTextClips->OpenInDefaultTextEditor = [this] { mOpenInDefEditorClick(); };
    pagePicClips->OpenClipInExternalProgram = [this](const QString& path, const QString& program) {
        if (pagePicClips->JamFileListImageClips->isVisible())
            externalEditors_->OpenClipInExternalProgram(path, program);
    };
    pagePicClips->StopTempFileWatcher = [this] { externalEditors_->StopTempFileWatcher(); };
}

void TformOrbek::mOpenInDefEditorClick()
{
    if (SelectedTextClipCount() != 1 || !pageTextClips->JamFileListTextClips->isVisible())
        return;
    // The hand-off tells of a clip that is gone or cannot be read, and why.
    externalEditors_->OpenClipInExternalProgram(SelectedTextClipPath(), QString());
}
