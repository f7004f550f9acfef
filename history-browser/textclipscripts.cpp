// The Scripts menu of the text clip editor and the runs of the user's text scripts.
#include "history-browser/textclipeditor.h"

#include "history-browser/buttonimages.h"
#include "history-browser/externalcopies.h"
#include "history-browser/textscriptrun.h"
#include "history-browser/textscripts.h"

#include "common/makeraddresses.h"
#include "common/vostrelcommon.h"
#include "platform/dialogs/dialogs.h"
#include "platform/folders/folders.h"
#include "platform/processes/processes.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QMenu>

namespace {

// The menu item's hint shows in the status bar and as its tool tip.
void SetHint(QAction* item, const QString& hint)
{
    // Both are set so the status bar and the tool tip say the same; the tool tip shows in the menu
    // because CreateScriptsMenu calls setToolTipsVisible(true).
    item->setStatusTip(hint);
    item->setToolTip(hint);
}

}  // namespace

// Builds the fixed bottom of the Scripts menu: a separator, then the item that opens the page of
// more scripts. LoadTextScriptsMenu inserts scripts above the first separator, so this must run
// before it. It also creates the one program-script runner, whose finished signal ends every run
// in ProgramScriptEnded.
void TextClipEditor::CreateScriptsMenu()
{
    // OpenAddress is a replaceable function member; by default it hands the address to the
    // desktop's opener.
    OpenAddress = [](const QString& address) { platform::openWithDesktop(address); };
    advpmnTextScripts->setObjectName(QStringLiteral("advpmnTextScripts"));
    advpmnTextScripts->setToolTipsVisible(true);
    advpmnTextScripts->addSeparator();
    mAddmoreTextScripts = advpmnTextScripts->addAction(QStringLiteral("Add more Text Scripts..."));
    mAddmoreTextScripts->setObjectName(QStringLiteral("mAddmoreTextScripts"));
    mAddmoreTextScripts->setIcon(ButtonImage(TextScripts::AddMoreScriptsImage));
    mAddmoreTextScripts->setProperty("ImageIndex", TextScripts::AddMoreScriptsImage);
    connect(mAddmoreTextScripts, &QAction::triggered, this, &TextClipEditor::mAddmoreTextScriptsClick);
    scriptRun_ = new ProgramScriptRun(this);
    connect(scriptRun_, &ProgramScriptRun::finished, this, &TextClipEditor::ProgramScriptEnded);
}

// Inserts one item per script that TextScripts lists for the folder, each in front of the first
// separator; with scripts A and B the menu reads A, B, separator, Add more. Without a separator,
// firstFixedItem stays null and insertAction appends at the end.
void TextClipEditor::LoadTextScriptsMenu(const QString& scriptsFolder)
{
    // The fixed items stay at the bottom.
    QAction* firstFixedItem = nullptr;
    for (QAction* item : advpmnTextScripts->actions()) {
        if (item->isSeparator()) {
            firstFixedItem = item;
            break;
        }
    }
    for (const TextScripts::ScriptItem& script : TextScripts::MenuItems(TextScripts::ScriptFiles(scriptsFolder))) {
        auto* item = new QAction(script.caption, advpmnTextScripts);
        // The kind is stored as an int in the item's data; RunTextScript compares it with the
        // ScriptKind values.
        item->setData(int(script.kind));
        item->setIcon(ButtonImage(script.imageIndex));
        item->setProperty("ImageIndex", script.imageIndex);
        // The ScriptPath property marks an item as a script: EnableScriptItems changes only items
        // that carry it, so Add more stays usable while a script runs.
        item->setProperty("ScriptPath", script.path);
        SetHint(item, script.hint);
        // The lambda captures the item itself, so RunTextScript reads the path and kind from it at
        // click time.
        connect(item, &QAction::triggered, this, [this, item] { RunTextScript(item); });
        advpmnTextScripts->insertAction(firstFixedItem, item);
    }
}

bool TextClipEditor::ScriptRunning() const
{
    return scriptRun_->isRunning();
}

void TextClipEditor::EnableScriptItems(bool enabled)
{
    for (QAction* item : advpmnTextScripts->actions()) {
        if (item->property("ScriptPath").isValid())
            item->setEnabled(enabled);
    }
}

void TextClipEditor::RunTextScript(QAction* item)
{
    // The view holds only the start of a clip that loads or is too long for it: a
    // script would read a cut text, and its answer could never be saved.
    if (RefuseChange())
        return;
    const QString path = item->property("ScriptPath").toString();
    const int kind = item->data().toInt();
    // The selection state is taken once here and passed on, so the runner works on the state of
    // the moment of the click.
    const bool hasSelection = HasSelection();
    // Batch and VBScript scripts run as files fed by an input file; every other kind runs as a
    // program through scriptRun_, whose output ProgramScriptEnded puts into the text.
    if (kind == int(TextScripts::ScriptKind::Batch) || kind == int(TextScripts::ScriptKind::VBScript))
        RunFileScript(path, kind, hasSelection);
    else
        RunProgramScript(path, hasSelection);
}

void TextClipEditor::RunFileScript(const QString& path, int kind, bool hasSelection)
{
    // Windows Script Host does not exist here: nothing could read the input.
    if (kind == int(TextScripts::ScriptKind::VBScript)) {
        platform::showInformation(TextScripts::WindowsScriptingMissing);
        return;
    }
    // The shell would only tell its own error output, which nobody sees, that it
    // cannot read the script.
    QFile script;
    QString reason;
    // The script is opened only to check that it is a readable regular file, then closed again;
    // the interpreter opens it on its own.
    if (!platform::openRegularFile(script, path, &reason)) {
        platform::showError(VostrelCommon::FileOpenErrorText(path, reason));
        return;
    }
    script.close();
    // ScriptInputFolder, when set, takes the place of the private temporary folder; an empty
    // result from either means no folder is at hand.
    const QString temporaryFolder = ScriptInputFolder ? ScriptInputFolder() : platform::privateTempFolder();
    if (temporaryFolder.isEmpty()) {
        platform::showError(ExternalCopies::CopyFolderNotCreated);
        return;
    }
    const QString input = temporaryFolder + ExternalCopies::ScriptInputName();
    QFile file(input);
    // NewOnly makes the open fail when a file of that name already exists, so an existing file is
    // never written over.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        platform::showError(platform::cannotCreateFileText(input, file.errorString()));
        return;
    }
    const QByteArray content =
        ExternalCopies::ScriptInputContent(TextScripts::FileInput(hasSelection, SelectedText(), DocumentText()));
    // A short write or a failed flush counts as failure; the partial file is then removed, so no
    // cut input is left behind.
    const bool written = file.write(content) == content.size() && file.flush();
    if (!written) {
        platform::showError(platform::cannotCreateFileText(input, file.errorString()));
        file.remove();
        return;
    }
    file.close();
    // ScriptInputWritten, when set, gets the input file's path after the file is closed and before
    // the interpreter starts.
    if (ScriptInputWritten)
        ScriptInputWritten(input);
    // Started detached: the editor neither waits for the batch script nor takes an answer from it;
    // the interpreter gets the script path, then the input path.
    platform::startDetached(TextScripts::BatchInterpreter, {path, input});
}

void TextClipEditor::RunProgramScript(const QString& path, bool hasSelection)
{
    // Only one program script runs at a time; a second request while one runs is dropped without a
    // message.
    if (scriptRun_->isRunning())
        return;
    const QString input = TextScripts::ProgramInput(hasSelection, SelectedText(), DocumentText());
    // A failed start names the script's file, the shared memory name with a leading slash, and the
    // runner's memoryFailure().
    if (!scriptRun_->start(path, input)) {
        platform::showError(TextScripts::SharedMemoryMessage(
            QFileInfo(path).fileName(), u'/' + TextScripts::SharedMemoryName(), scriptRun_->memoryFailure()));
        return;
    }
    // scriptTarget_ records the showCount_ of the clip on show and the selection at the start;
    // ProgramScriptEnded checks the first and restores the second.
    scriptTarget_ = {QFileInfo(path).fileName(), showCount_, hasSelection, SelectionStart(), SelectionLength()};
    EnableScriptItems(false);
    // The editor, the script items and the cursor stay locked until ProgramScriptEnded restores
    // them.
    RVE->setEnabled(false);
    QApplication::setOverrideCursor(Qt::BusyCursor);
}

void TextClipEditor::ProgramScriptEnded(const TextScripts::RunOutcome& outcome)
{
    // The cursor and the script items are restored on every outcome, before any early return.
    QApplication::restoreOverrideCursor();
    EnableScriptItems(true);
    // Another clip shown meanwhile changes showCount_; for example, a run started at 4 that ends
    // at 5 has its output discarded with a notice.
    if (showCount_ != scriptTarget_.showCount) {
        platform::showInformation(TextScripts::DiscardedMessage(scriptTarget_.fileName));
        emit textScriptEnded();
        return;
    }
    // The editor is enabled again only when a clip is on show.
    RVE->setEnabled(!shownTextClip_.isEmpty());
    const QString failure = TextScripts::FailureMessage(scriptTarget_.fileName, outcome);
    if (!failure.isEmpty()) {
        platform::showError(failure);
        emit textScriptEnded();
        return;
    }
    // With a selection, the same range is selected again and replaced by the output, and an empty
    // output deletes it; without one, the whole text is replaced and the view returns to the top.
    if (scriptTarget_.hasSelection) {
        SelectText(scriptTarget_.selectionStart, scriptTarget_.selectionLength);
        if (outcome.output.isEmpty())
            RVE->textCursor().removeSelectedText();
        else
            RVE->insertText(outcome.output);
        FinishTakenText();
    } else {
        RVE->clear();
        RVE->insertText(outcome.output);
        FinishTakenText();
        RVE->scrollToTop();
    }
    // textScriptEnded is emitted on every path out of a finished run, including the discarded and
    // failed ones above.
    emit textScriptEnded();
}

void TextClipEditor::mAddmoreTextScriptsClick()
{
    // The address goes through OpenAddress, so the way it is opened can be replaced.
    OpenAddress(MakerAddresses::TextScriptsPage);
}
