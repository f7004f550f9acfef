// A clip with unsaved edits stays with the user until the user saves or leaves it:
// the purge spares it, a rename of its file by another program is followed, a file
// that another program removed is written again by Save, one that another program
// wrote stays that program's while Save writes the edits as a clip of their own, and
// a new listing of the folder keeps it.
#include "history-browser/orbekmain.h"

#include "history-browser/jamfilelist.h"
#include "history-browser/textclipeditor.h"
#include "history-browser/textclipmodel.h"
#include "history-browser/textclipspage.h"

#include <QFileInfo>
#include <QItemSelectionModel>

void TformOrbek::KeepEditedTextClip()
{
    TextClipEditor* const editor = pageTextClips->textEditor;
    // Queued: the editor tells of these while the list's selection changes.
    connect(editor, &TextClipEditor::shownClipChanged, this, &TformOrbek::ForgetGoneTextClip, Qt::QueuedConnection);
    connect(editor, &TextClipEditor::modifiedChanged, this, &TformOrbek::ForgetGoneTextClip, Qt::QueuedConnection);
    connect(editor, &TextClipEditor::textClipSaved, this, &TformOrbek::ShowSavedTextClip);
}

QString TformOrbek::EditedTextClip() const
{
    const TextClipEditor* const editor = pageTextClips->textEditor;
    return editor->IsModified() ? editor->ShownTextClip() : QString();
}

void TformOrbek::TextClipFileGone(const QString& path)
{
    if (path == EditedTextClip()) {
        goneTextClip_ = path;
        pageTextClips->textEditor->ShownClipFileGone();
        return;
    }
    textClips_->RemovePath(path);
}

bool TformOrbek::FollowTextClipRename(const QString& from, const QString& to)
{
    if (!textClips_->RenamePath(from, to))
        return false;
    TextClipEditor* const editor = pageTextClips->textEditor;
    if (editor->ShownTextClip() == from)
        editor->ShownClipRenamed(to);
    return true;
}

void TformOrbek::TextClipFilesWritten(const QStringList& paths)
{
    if (paths.contains(goneTextClip_))
        goneTextClip_.clear();
    TextClipEditor* const editor = pageTextClips->textEditor;
    if (paths.contains(editor->ShownTextClip()))
        editor->ShownClipFileWritten();
}

void TformOrbek::ForgetGoneTextClip()
{
    if (goneTextClip_.isEmpty() || goneTextClip_ == EditedTextClip())
        return;
    const QString gone = std::exchange(goneTextClip_, QString());
    if (!QFileInfo::exists(gone))
        textClips_->RemovePath(gone);
}

void TformOrbek::ShowSavedTextClip(const QString& path)
{
    if (goneTextClip_.isEmpty())
        return;
    // Written again under its name, or under another, which the row of the file that
    // went takes.
    if (path == goneTextClip_ || (textClips_->RowOfPath(path) < 0 && textClips_->RenamePath(goneTextClip_, path)))
        goneTextClip_.clear();
}

void TformOrbek::RememberEditedTextClipRow()
{
    const int row = textClips_->RowOfPath(EditedTextClip());
    editedTextClipRow_ = row >= 0 ? std::optional(textClips_->Row(row)) : std::nullopt;
}

void TformOrbek::ListEditedTextClipAgain()
{
    const std::optional<TextClipRow> edited = std::exchange(editedTextClipRow_, std::nullopt);
    if (!edited || edited->path != EditedTextClip() || textClips_->RowOfPath(edited->path) >= 0)
        return;
    // Its file went while the folder was listed.
    textClips_->AddRows({*edited});
    TextClipFileGone(edited->path);
}
