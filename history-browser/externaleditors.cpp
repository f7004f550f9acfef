#include "history-browser/externaleditors.h"

#include "history-browser/externalcopies.h"
#include "history-browser/textclipeditor.h"

#include "common/clipfiles.h"
#include "common/vostrelcommon.h"
#include "platform/dialogs/dialogs.h"
#include "platform/folders/folders.h"
#include "platform/processes/processes.h"
#include "platform/watch/folderwatcher.h"

#include "history-browser/textclipload.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPointer>
#include <QtConcurrent>

namespace {

const QString ClipMissing = QStringLiteral("This Clip file does not exist anymore!");
const QString TempFolderMissing = QStringLiteral(
    "The System User Temporary directory does not exist!\r\n\r\nPlease contact your System Administrator.");
const QString CopyNotCreated = QStringLiteral("Could not create the temporary Clip file.");

QString AboutEditorProgram(const QString& program, const QString& what)
{
    return QStringLiteral("This custom editor program:\r\n\r\n") + program + QStringLiteral("\r\n\r\n") + what;
}

QString ProgramMissing(const QString& program)
{
    return AboutEditorProgram(program, QStringLiteral("does not exist anymore."));
}

QString ProgramNotStarted(const QString& program, const QString& reason)
{
    return AboutEditorProgram(program, QStringLiteral("could not be started:\r\n\r\n") + reason);
}

QString LowerExtension(const QString& path)
{
    return u'.' + QFileInfo(path).suffix().toLower();
}

}  // namespace

ExternalEditors::ExternalEditors(TextClipEditor& editor, QObject* parent)
    : QObject(parent),
      editor_(editor),
      TempFileWatcher(new platform::FolderWatcher(this))
{
    StartProgram = [](const QString& program, const QStringList& arguments,
                      ProgramEnded ended) -> std::optional<QString> {
        QString reason;
        if (platform::spawnDetached(program, arguments, std::move(ended), nullptr, &reason))
            return std::nullopt;
        return reason;
    };
    OpenWithDesktop = platform::openWithDesktop;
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

QString ExternalEditors::CopiesFolder()
{
    return copies_.path();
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
    // A clip that is gone is told as gone; one that cannot be read (a link that leads
    // nowhere, no regular file, no right to read it) says why.
    QFile clip;
    QString reason;
    if (!platform::openRegularFile(clip, clipPath, &reason)) {
        platform::showError(ClipFiles::NameTaken(clipPath) ? VostrelCommon::FileOpenErrorText(clipPath, reason)
                                                           : ClipMissing);
        return;
    }
    clip.close();
    if (platform::privateTempFolder().isEmpty()) {
        platform::showError(TempFolderMissing);
        return;
    }
    const QString copies = CopiesFolder();
    if (copies.isEmpty()) {
        platform::showError(ExternalCopies::CopyFolderNotCreated);
        return;
    }
    const QString extension = LowerExtension(clipPath);
    if (extension != ClipFiles::PlainTextExtension && extension != ClipFiles::RichTextExtension
        && extension != ClipFiles::ImageExtension) {
        return;  // no clip of ours: there is nothing to copy
    }
    const QString copy = copies + ExternalCopies::CopyName(clipPath);
    std::optional<QList<DesktopEntries::LaunchCommand>> starts;
    if (!program.isEmpty()) {
        const ExternalCopies::ProgramStarts planned = ExternalCopies::StartsOf(program, copy);
        if (planned.programMissing) {
            platform::showInformation(ProgramMissing(program));
            return;
        }
        if (planned.starts.isEmpty()) {
            platform::showError(ProgramNotStarted(program, planned.whyNot));
            return;
        }
        starts = planned.starts;
    }
    // A plain clip goes out as the editor shows it, unsaved edits included, when the
    // editor holds it whole; else, and for other clips, the clip's file goes out whole.
    std::function<std::optional<QString>()> write = [clipPath, copy] { return ExternalCopies::WriteClipCopy(clipPath, copy); };
    bool quick = QFileInfo(clipPath).size() <= TextClipLoad::InlineBytes;
    if (extension == ClipFiles::PlainTextExtension && editor_.ShownTextClip() == clipPath && editor_.HoldsWholeClip()) {
        write = [text = editor_.RVE->wholeTextReader(), copy] { return ExternalCopies::WriteTextCopy(text(), copy); };
        quick = editor_.ShowsSmallClip();
    }
    const quint64 handOff = ++handOffs_;
    const auto written = [this, clipPath, copy, starts, handOff](const std::optional<QString>& failure) {
        if (failure) {
            platform::showError(CopyNotCreated + QStringLiteral("\r\n\r\n") + *failure);
            return;
        }
        // Only the newest hand-off is followed.
        if (handOff == handOffs_ && Propagating())
            WatchFile(copy);
        HandCopyOver(copy, starts);
        storedClipPath_ = clipPath;
    };
    if (quick) {
        written(write());
        return;
    }
    // A big clip's copy is written beside the window, with the busy cursor meanwhile.
    QGuiApplication::setOverrideCursor(Qt::BusyCursor);
    copyWriter_.run<std::optional<QString>>(this, std::move(write), [written](const std::optional<QString>& failure) {
        QGuiApplication::restoreOverrideCursor();
        written(failure);
    });
}

void ExternalEditors::HandCopyOver(const QString& copy,
                                   const std::optional<QList<DesktopEntries::LaunchCommand>>& starts)
{
    const QDateTime written = QFileInfo(copy).lastModified();
    if (!starts) {
        OpenWithDesktop(copy, [self = QPointer(this), copy, written](const platform::OpenerFailure& failure) {
            if (!self)
                return;
            const QString message = VostrelCommon::FileNotOpenedText(copy, failure);
            // xdg-open may run the program it found in its own place and end with that
            // program's code, long after the user saved into the copy: only an opener
            // that found no program left the copy to nobody. Any other failure may have
            // left it with a program, which keeps it, followed as before.
            if (failure.noProgram)
                self->CopyNotTakenUnlessChanged(copy, written, message);
            else
                platform::showError(message);
        });
        return;
    }
    for (const DesktopEntries::LaunchCommand& start : *starts) {
        const QString program = start.program;
        const auto ended = [self = QPointer(this), copy, written, program](int exitCode) {
            if (const std::optional<QString> reason = ExternalCopies::NotRunReason(exitCode); self && reason)
                self->CopyNotTakenUnlessChanged(copy, written, ProgramNotStarted(program, *reason));
        };
        // One file makes one start: a start that fails leaves the copy to nobody.
        if (const std::optional<QString> reason = StartProgram(start.program, start.arguments, ended)) {
            CopyNotTaken(copy, ProgramNotStarted(start.program, *reason));
            return;
        }
    }
}

void ExternalEditors::CopyNotTakenUnlessChanged(const QString& copy, const QDateTime& written, const QString& message)
{
    if (QFileInfo(copy).lastModified() == written)
        CopyNotTaken(copy, message);
}

void ExternalEditors::CopyNotTaken(const QString& copy, const QString& message)
{
    if (watchedFile_ == QFileInfo(copy).absoluteFilePath())
        StopTempFileWatcher();
    // Gone before the message shows, which waits for the user.
    QFile::remove(copy);
    platform::showError(message);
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
    QFile::remove(copy);
}

void ExternalEditors::PropagatePlainText(const QString& changedPath)
{
    if (!TextPageActive || !TextPageActive() || !editor_.isVisible() || editor_.RefuseChange())
        return;
    const QString copy = ReadBackCopy(changedPath);
    if (copy.isEmpty())
        return;
    QFile file(copy);
    const bool opened = file.open(QIODevice::ReadOnly);
    const QString text = ExternalCopies::DecodeReadBackText(file.readAll());
    file.remove();
    if (!opened)
        return;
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
