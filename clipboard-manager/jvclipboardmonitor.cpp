/*
 * Connects to the clipboard's changed signal while enabled and passes each change to OnChange
 * through platform::reportErrors. The constructor enables it, and the destructor clears OnChange
 * before disconnecting.
 */
#include "clipboard-manager/jvclipboardmonitor.h"

#include "platform/clipboard/clipboard.h"
#include "platform/dialogs/dialogs.h"


TJvClipboardMonitor::TJvClipboardMonitor(platform::Clipboard& clipboard, QObject* owner)
    : QObject(owner), clipboard_(clipboard)
{
    setEnabled(true);
}

TJvClipboardMonitor::~TJvClipboardMonitor()
{
    OnChange = nullptr;
    setEnabled(false);
}

void TJvClipboardMonitor::setEnabled(bool enabled)
{
    // Repeating the current value returns early, so the signal is never connected twice and a
    // connection never made is never dropped.
    if (enabled == FEnabled)
        return;
    FEnabled = enabled;
    if (enabled)
        notices_ = connect(&clipboard_, &platform::Clipboard::changed, this, &TJvClipboardMonitor::NotifyChange);
    else
        disconnect(notices_);
}

void TJvClipboardMonitor::NotifyChange()
{
    if (OnChange)
        platform::reportErrors(OnChange);
}
