#pragma once

#include "platform/keyboard/keystrokes.h"

#include <QObject>

#include <optional>
#include <utility>

class QKeyEvent;
class QWidget;

// The keys a control acts on: one press, one action, whatever the load, and every
// key typed ahead while the program was busy acts, in order. A key acts only as the
// control's own and once while it is held: the repeats of a held key start nothing,
// also those that arrive looking like new presses (on a busy machine the toolkit
// cannot always tell them), and neither does the release of a key that went down in
// another window (a message that the key closed).
class OwnKeys {
public:
    // Call with every key press, release and shortcut override the control gets;
    // whether the event may start an action: the first press of a key that was up (a
    // shortcut's override and the press that follows it are one press), or the
    // release of a press seen here.
    bool Takes(const QKeyEvent& event);
    // The control got the focus: the presses it saw may have been released elsewhere.
    void FocusCame() { strokes_.forget(); }

private:
    platform::KeyStrokes strokes_;
};

// The shortcuts of a window's own actions act once a press, as OwnKeys tells a
// press: the repeats of a held key are taken from the shortcut and dropped, wherever
// the focus is in the window. Other keys, and the shortcuts of its controls, repeat
// as they always do.
class OwnShortcuts : public QObject {
public:
    // Watches the key events of the window's controls from now on.
    explicit OwnShortcuts(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool IsOwnShortcut(const QKeyEvent& event) const;

    QWidget* window_;
    OwnKeys keys_;
    // The press whose shortcut was refused: its key and its time.
    std::optional<std::pair<quint64, quint64>> refused_;
};
