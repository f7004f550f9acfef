#pragma once

#include "common/copiesfolder.h"
#include "common/desktopentry.h"
#include "common/serialworker.h"

#include <QDateTime>
#include <QFutureWatcher>
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <optional>

class TextClipEditor;

namespace platform {
class FolderWatcher;
struct FolderChange;
struct OpenerFailure;
}  // namespace platform

namespace ExternalCopies {
enum class CopyBackOutcome;
struct CopyBackResult;
}

// Clips handed to other programs and what comes back: a text or picture clip opens
// in its default program or in a given one through a copy in the private temporary
// folder, and a batch script gets its input file there. While the option to
// propagate external changes is on, that one file is watched and each save in it
// is carried back: into the editor for text, over the stored clip for pictures.
class ExternalEditors : public QObject {
    Q_OBJECT
public:
    // How long the watched file must stay untouched after a write before the change
    // is carried back: a program that saves in several writes is done by then.
    static constexpr int QuietMs = 500;

    ExternalEditors(TextClipEditor& editor, QObject* parent = nullptr);
    ~ExternalEditors() override;

    // What the window gives: the option "Propagate changes from external editors",
    // which page is in front, and the reload of the picture list.
    std::function<bool()> PropagationOn;
    std::function<bool()> TextPageActive;
    std::function<bool()> PicturePageActive;
    std::function<void()> ReloadPictureList;
    // How programs are started and files opened; tests replace them. A start gives
    // why the program could not be started, nothing when it was; ended hears its
    // exit code (-1 after a crash). The desktop's opener calls failed when it ends
    // with an error, or is not there.
    using ProgramEnded = std::function<void(int exitCode)>;
    using OpenerFailed = std::function<void(const platform::OpenerFailure& failure)>;
    std::function<std::optional<QString>(const QString& program, const QStringList& arguments, ProgramEnded ended)>
        StartProgram;
    std::function<void(const QString& file, OpenerFailed failed)> OpenWithDesktop;

    // Opens a clip in its default program (program empty) or in the given program
    // file or desktop entry, through a copy in the run's own private folder, which
    // goes with that folder when the run ends. A plain-text clip is handed over as the
    // editor shows it when the editor holds it whole, else whole from its file. A big
    // clip's copy is written beside the window. A clip that is gone or cannot be read,
    // a program that cannot start, and a desktop opener that fails are reported. A
    // copy that no program got (no program for it, or one that could not run it) goes
    // at once; one that a program may still use stays, and its saves still come back.
    void OpenClipInExternalProgram(const QString& clipPath, const QString& program);
    // The run's folder of copies, where batch scripts' input files go too; empty when
    // it cannot be had. Made on first use, when what earlier runs left there goes.
    QString CopiesFolder();
    // A batch script's input file was written: the editor's selection is remembered
    // and, while propagation is on, the file is followed for the script's answer.
    void ScriptInputWritten(const QString& path);
    void StopTempFileWatcher();
    bool IsWatching() const;

signals:
    // A changed picture was put over its clip, or was not; a clip that could not be
    // written has been reported.
    void pictureCopyBackEnded(const QString& clipPath, ExternalCopies::CopyBackOutcome outcome);

private:
    void WatchFile(const QString& path);
    void HandCopyOver(const QString& copy, const std::optional<QList<DesktopEntries::LaunchCommand>>& starts);
    // Removes the copy and tells why no program got it, unless it changed since it was
    // written: then a program had it after all.
    void CopyNotTakenUnlessChanged(const QString& copy, const QDateTime& written, const QString& message);
    void CopyNotTaken(const QString& copy, const QString& message);
    void TempFileWatcherChange(const QList<platform::FolderChange>& changes);
    void HandleQuietChange();
    void PropagatePicture(const QString& changedPath);
    void PropagateRichText(const QString& changedPath);
    void PropagatePlainText(const QString& changedPath);
    QString ReadBackCopy(const QString& changedPath);
    void EditorSelectionChanged();
    void ForgetPropagation();
    bool Propagating() const { return PropagationOn && PropagationOn(); }

    TextClipEditor& editor_;
    platform::FolderWatcher* TempFileWatcher;
    QString watchedFile_;
    QString watchedFolder_;
    QTimer quietTimer_;
    QString changedPath_;
    // The stored clip last handed to a program, for pictures coming back.
    QString storedClipPath_;
    QString lastPropagatedText_;
    int selectionStart_ = 0;
    int selectionLength_ = 0;
    // Set while propagation itself changes the editor's text and selection.
    bool propagating_ = false;
    QFutureWatcher<ExternalCopies::CopyBackResult>* copyBack_ = nullptr;
    ::CopiesFolder copies_;
    // Writes big copies beside the window; it ends, the copies being written whole
    // (or stopped as the program ends), before the run's folder goes.
    SerialWorker copyWriter_;
    quint64 handOffs_ = 0;  // hand-offs begun, so that only the newest is followed
};
