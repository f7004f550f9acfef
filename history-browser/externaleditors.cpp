#include "history-browser/externaleditors.h"

#include "history-browser/externalcopies.h"
#include "history-browser/textclipeditor.h"

#include "common/clipfiles.h"
#include "common/vostrelcommon.h"
#include "platform/dialogs/dialogs.h"
#include "platform/folders/folders.h"
#include "platform/processes/processes.h"
#include "platform/watch/folderwatcher.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtConcurrent>

namespace {

const QString ClipMissing = QStringLiteral("This Clip file does not exist anymore!");
const QString TempFolderMissing = QStringLiteral(
    "The System User Temporary directory does not exist!\r\n\r\nPlease contact your System Administrator.");
const QString CopyFolderNotCreated = QStringLiteral("Could not create the temporary folder for Vostrel.");
const QString CopyNotCreated = QStringLiteral("Could not create the temporary Clip file.");

QString ProgramMissing(const QString& program)
{
    return QStringLiteral("This custom editor program:\r\n\r\n") + program +
           QStringLiteral("\r\n\r\ndoes not exist anymore.");
}

QString LowerExtension(const QString& path)
{
    return u'.' + QFileInfo(path).suffix().toLower();
}

// A new file with the content, never over an existing one.
bool WriteNewFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return false;
    if (file.write(content) == content.size() && file.flush())
        return true;
    file.remove();
    return false;
}

}  // namespace

ExternalEditors::ExternalEditors(TextClipEditor& editor, QObject* parent)
    : QObject(parent), editor_(editor), TempFileWatcher(new platform::FolderWatcher(this))
{
    StartProgram = [](const QString& program, const QStringList& arguments) {
        return platform::startDetached(program, arguments);
    };
    OpenWithDesktop = [](const QString& file) { return platform::openWithDesktop(file); };
    TempFileWatcher->setObjectName(QStringLiteral("TempFileWatcher"));
    connect(TempFileWatcher, &platform::FolderWatcher::changed, this, &ExternalEditors::TempFileWatcherChange);
    quietTimer_.setSingleShot(true);
    quietTimer_.setInterval(QuietMs);
    connect(&quietTimer_, &QTimer::timeout, this, &ExternalEditors::HandleQuietChange);
    connect(editor_.RVE, &QTextEdit::selectionChanged, this, &ExternalEditors::EditorSelectionChanged);
    connect(&editor_, &TextClipEditor::shownClipChanged, this, &ExternalEditors::ForgetPropagation);
}

ExternalEditors::~ExternalEditors()
{
    if (copyBack_)
        copyBack_->waitForFinished();
}

bool ExternalEditors::IsWatching() const
{
    return TempFileWatcher->isWatching();
}

void ExternalEditors::StopTempFileWatcher()
{
    TempFileWatcher->stop();
    watchedFile_.clear();
    quietTimer_.stop();
    changedPath_.clear();
}

void ExternalEditors::WatchFile(const QString& path)
{
    const QFileInfo file(path);
    watchedFile_ = file.absoluteFilePath();
    watchedFolder_ = file.absolutePath() + u'/';
    // The name holds no wildcard: it is made of a GUID's letters, digits and marks.
    TempFileWatcher->watch(watchedFolder_, {file.fileName()});
}

void ExternalEditors::OpenClipInExternalProgram(const QString& clipPath, const QString& program)
{
    StopTempFileWatcher();
    if (!QFileInfo(clipPath).isFile()) {
        platform::showError(ClipMissing);
        return;
    }
    const QString temporaryFolder = platform::privateTempFolder();
    if (temporaryFolder.isEmpty()) {
        platform::showError(TempFolderMissing);
        return;
    }
    const QString copyFolder = platform::privateFolder(temporaryFolder + ExternalCopies::CopiesSubfolder);
    if (copyFolder.isEmpty()) {
        platform::showError(CopyFolderNotCreated);
        return;
    }
    const QString copy = copyFolder + ExternalCopies::CopyName(clipPath);
    const QString extension = LowerExtension(clipPath);
    if (extension == ClipFiles::RichTextExtension || extension == ClipFiles::ImageExtension) {
        if (!QFile::copy(clipPath, copy)) {
            platform::showError(CopyNotCreated);
            return;
        }
    } else if (extension == ClipFiles::PlainTextExtension) {
        if (!WriteNewFile(copy, ExternalCopies::PlainCopyContent(editor_.DocumentText()))) {
            platform::showError(CopyNotCreated);
            return;
        }
    } else {
        // No clip of ours: there is nothing to copy.
        return;
    }

    std::optional<QList<DesktopEntries::LaunchCommand>> starts;
    if (!program.isEmpty()) {
        starts = ExternalCopies::ProgramStarts(program, copy);
        if (!starts) {
            platform::showInformation(ProgramMissing(program));
            return;
        }
    }
    if (Propagating())
        WatchFile(copy);
    if (starts) {
        for (const DesktopEntries::LaunchCommand& start : std::as_const(*starts))
            StartProgram(start.program, start.arguments);
    } else {
        OpenWithDesktop(copy);
    }
    storedClipPath_ = clipPath;
}

void ExternalEditors::ScriptInputWritten(const QString& path)
{
    StopTempFileWatcher();
    selectionStart_ = editor_.SelectionStart();
    selectionLength_ = editor_.SelectionLength();
    if (Propagating())
        WatchFile(path);
}

void ExternalEditors::TempFileWatcherChange(const QList<platform::FolderChange>& changes)
{
    for (const platform::FolderChange& change : changes) {
        using Kind = platform::FolderChange::Kind;
        if (change.kind == Kind::Written || change.kind == Kind::MovedIn)
            changedPath_ = watchedFolder_ + change.name;
    }
    // Each write starts the wait anew: the change is carried back once the program
    // has stopped writing.
    if (!changedPath_.isEmpty())
        quietTimer_.start();
}

void ExternalEditors::HandleQuietChange()
{
    const QString path = changedPath_;
    changedPath_.clear();
    if (path.isEmpty() || !QFileInfo::exists(path))
        return;
    const QString extension = LowerExtension(path);
    if (extension == ClipFiles::ImageExtension)
        PropagatePicture(path);
    else if (extension == ClipFiles::RichTextExtension)
        PropagateRichText(path);
    else if (extension == ClipFiles::PlainTextExtension)
        PropagatePlainText(path);
}

void ExternalEditors::PropagatePicture(const QString& changedPath)
{
    if (!PicturePageActive || !PicturePageActive() || storedClipPath_.isEmpty())
        return;
    if (copyBack_) {
        // One copy-back at a time; the newest change follows the one under way.
        changedPath_ = changedPath;
        return;
    }
    const QString clip = storedClipPath_;
    copyBack_ = new QFutureWatcher<ExternalCopies::CopyBackResult>(this);
    connect(copyBack_, &QFutureWatcherBase::finished, this, [this, clip] {
        const ExternalCopies::CopyBackResult result = copyBack_->result();
        copyBack_->deleteLater();
        copyBack_ = nullptr;
        if (result.outcome == ExternalCopies::CopyBackOutcome::Replaced && ReloadPictureList)
            ReloadPictureList();
        if (result.outcome == ExternalCopies::CopyBackOutcome::Failed)
            platform::showError(result.error);
        emit pictureCopyBackEnded(clip, result.outcome);
        if (!changedPath_.isEmpty() && !quietTimer_.isActive())
            HandleQuietChange();
    });
    copyBack_->setFuture(QtConcurrent::run(ExternalCopies::CopyPictureBack, changedPath, clip));
}

QString ExternalEditors::ReadBackCopy(const QString& changedPath)
{
    const QString copy = ExternalCopies::ReadBackPath(changedPath);
    bool copied = false;
    platform::reportErrors([&] {
        if (!QFile::copy(changedPath, copy))
            throw VostrelCommon::FileIoError("Cannot copy file \"" + changedPath.toStdString() + "\".");
        copied = true;
    });
    return copied ? copy : QString();
}

void ExternalEditors::PropagateRichText(const QString& changedPath)
{
    if (!TextPageActive || !TextPageActive() || !editor_.isVisible() || editor_.RefuseChange())
        return;
    const QString copy = ReadBackCopy(changedPath);
    if (copy.isEmpty())
        return;
    editor_.TakeRichTextCopy(copy);
}

void ExternalEditors::PropagatePlainText(const QString& changedPath)
{
    if (!TextPageActive || !TextPageActive() || !editor_.isVisible() || editor_.RefuseChange())
        return;
    const QString copy = ReadBackCopy(changedPath);
    if (copy.isEmpty())
        return;
    QFile file(copy);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QString text = ExternalCopies::DecodeReadBackText(file.readAll());
    // The editor's selection moves while the text comes in: that is no move of the
    // user's, so the watch goes on.
    propagating_ = true;
    if (editor_.HasSelection()) {
        if (text != lastPropagatedText_) {
            lastPropagatedText_ = text;
            const int start = editor_.SelectionStart();
            editor_.ReplaceSelection(text);
            editor_.SelectText(start, int(text.size()));
        }
    } else {
        editor_.ReplaceWholeText(text);
    }
    propagating_ = false;
    selectionStart_ = editor_.SelectionStart();
    selectionLength_ = editor_.SelectionLength();
}

void ExternalEditors::EditorSelectionChanged()
{
    if (propagating_)
        return;
    if (editor_.SelectionStart() == selectionStart_ && editor_.SelectionLength() == selectionLength_)
        return;
    ForgetPropagation();
}

void ExternalEditors::ForgetPropagation()
{
    // A picture being edited outside has nothing to do with the editor.
    if (LowerExtension(watchedFile_) != ClipFiles::ImageExtension)
        StopTempFileWatcher();
    lastPropagatedText_.clear();
}
