// The global pop-up menu of the newest text clips: opened by its hotkey at the mouse,
// it inserts the chosen clip into the window that was in front, typed or pasted as
// the options page says.
#include "history-browser/orbekmain.h"

#include "history-browser/browseroptions.h"
#include "history-browser/buttonimages.h"
#include "history-browser/clipinsertion.h"
#include "history-browser/dummy.h"
#include "history-browser/optionspage.h"
#include "history-browser/rcpopupmenu.h"
#include "history-browser/textclipmodel.h"
#include "history-browser/textclippopup.h"
#include "platform/ini/inifile.h"
#include "platform/x11/foreground.h"

#include <QApplication>
#include <QCursor>
#include <QFutureWatcher>
#include <QRadioButton>
#include <QtConcurrent/QtConcurrentRun>

namespace {

// The clip file an item of the menu inserts.
constexpr char ClipFileProperty[] = "clipFile";

}  // namespace

// The insertion object puts the own-clipboard marker on the content before the content goes on the
// clipboard.
void TformOrbek::CreateTextClipPopup()
{
    formDummy = new TformDummy(*this);
    SendKeysInsertion = new ClipInsertion(
        {platform::foregroundWindow, platform::askWindowToFront},
        [this](platform::ClipboardContent content) {
            PutOwnClipboardMarker(content);
            PutOnClipboard(content);
        },
        this);
}

bool TformOrbek::KeystrokeInsertion() const
{
    // The mode is read from the options page's radio button each time it is needed.
    return pageOptions->rbGlobPupupKeyboard->isChecked();
}

void TformOrbek::ShowTextClipPopup()
{
    // With no clips, no menu opens and no wait cursor is set.
    if (textClips_->rowCount() == 0)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Each opening starts in the multi-line mode; PMSendKeysItemClick passes S.PopupSingleLine on
    // to the insertion.
    S.PopupSingleLine = false;
    // The window in front is noted before the menu takes the focus, and it is kept until an item
    // is clicked.
    S.PopupForegroundWindow = SendKeysInsertion->GetDesktop().foregroundWindow();
    formDummy->pmSendKeys->clear();

    QList<TextClipPopup::Clip> clips;
    for (int row = 0; row < qMin(textClips_->rowCount(), TextClipPopup::MaxClipItems); ++row)
        clips.append({textClips_->Row(row).caption, textClips_->Row(row).path});
    // Each opening gets a number, and only the newest may show its menu. Override cursors stack:
    // two quick presses push two wait cursors, a stale result pops one, and PopupTextClipMenu pops
    // the other.
    const int request = ++textClipPopupRequests_;
    if (!KeystrokeInsertion()) {
        PopupTextClipMenu(clips, false, {});
        return;
    }
    // Telling whether a clip has several lines reads its file, a rich-text clip
    // whole: a worker does it while the window goes on.
    auto* watcher = new QFutureWatcher<QList<bool>>(this);
    // The clips are captured by value, since the menu is built after this method has returned.
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, clips, request] {
        watcher->deleteLater();
        if (request == textClipPopupRequests_)
            PopupTextClipMenu(clips, true, watcher->result());
        else
            QApplication::restoreOverrideCursor();
    });
    // The worker gets its own copy of the clips.
    watcher->setFuture(QtConcurrent::run(&TextClipPopup::SeveralLines, clips));
}

void TformOrbek::PopupTextClipMenu(const QList<TextClipPopup::Clip>& clips, bool keystrokes,
                                   const QList<bool>& severalLines)
{
    TRCPopupMenu* const menu = formDummy->pmSendKeys;
    menu->clear();
    for (const TextClipPopup::MenuItem& entry : TextClipPopup::MenuItems(clips, keystrokes, severalLines)) {
        if (entry.kind == TextClipPopup::MenuItem::Kind::Separator) {
            menu->addSeparator();
            continue;
        }
        QAction* const item = menu->addAction(ButtonImage(entry.image), entry.caption);
        item->setObjectName(entry.name);
        item->setData(entry.tag);
        item->setEnabled(entry.enabled);
        // Each item carries its clip file, so a click inserts that file even if the list changed
        // while the menu was open.
        item->setProperty(ClipFileProperty, entry.path);
    }
    QApplication::restoreOverrideCursor();
    menu->Popup(QCursor::pos());
}

void TformOrbek::PMSendKeysItemClick(QAction* item)
{
    const platform::WindowId target = S.PopupForegroundWindow;
    // Cancel hands the front back to the window that had it.
    if (item->data().toInt() == TextClipPopup::CancelTag) {
        if (target != 0)
            SendKeysInsertion->GetDesktop().askWindowToFront(target);
        S.PopupForegroundWindow = 0;
        formDummy->pmSendKeys->clear();
        return;
    }
    const QString path = item->property(ClipFileProperty).toString();
    // Items without a clip file leave the target in place, so a later click can still insert.
    if (target == 0 || path.isEmpty())
        return;
    // The target is cleared before the insertion starts, so a later click without a new opening
    // does nothing.
    S.PopupForegroundWindow = 0;
    SendKeysInsertion->Start({target, path, KeystrokeInsertion(), S.PopupSingleLine});
}

void TformOrbek::rbGlobPupupKeyboardClick()
{
    // Both radio buttons are written in a single update, so the settings file always holds a
    // matching pair.
    platform::IniFile(S.SettingsFile, platform::WriteFailures::Told).update([this](platform::IniDocument& settings) {
        settings.setBool(BrowserKeys::OptionsSection, BrowserKeys::rbGlobPupupKeyboard,
                         pageOptions->rbGlobPupupKeyboard->isChecked());
        settings.setBool(BrowserKeys::OptionsSection, BrowserKeys::rbGlobPupupClipboard,
                         pageOptions->rbGlobPupupClipboard->isChecked());
    });
}

void TformOrbek::rbGlobPupupClipboardClick()
{
    // Either button saves both states the same way.
    rbGlobPupupKeyboardClick();
}
