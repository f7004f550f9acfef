#pragma once

#include <QObject>

#include <functional>

namespace platform {
class Clipboard;
}

// Raises OnChange for every change of the clipboard while it is enabled. An error
// raised by the handler is shown as the application's error message, and the
// monitor goes on.
class TJvClipboardMonitor : public QObject {
    Q_OBJECT
public:
    TJvClipboardMonitor(platform::Clipboard& clipboard, QObject* owner);
    ~TJvClipboardMonitor() override;

    bool Enabled() const { return FEnabled; }
    // Joins (true) or leaves (false) the clipboard's notices. Unlike a viewer chain,
    // joining makes no notice of its own, so it never swallows a real change.
    void setEnabled(bool enabled);

    std::function<void()> OnChange;

    // Raises OnChange as a change of the clipboard does.
    virtual void NotifyChange();

private:
    platform::Clipboard& clipboard_;
    QMetaObject::Connection notices_;
    bool FEnabled = false;
};
