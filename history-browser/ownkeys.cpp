/*
 * Lets the shortcuts of a window's own actions fire once per key press. An application-wide event
 * filter passes the focus widget's key events to OwnKeys. When OwnKeys refuses a press that would
 * fire such a shortcut, the filter turns the shortcut override into a plain key press and then
 * swallows that press.
 */
#include "history-browser/ownkeys.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

bool OwnKeys::Takes(const QKeyEvent& event)
{
    const platform::KeyStroke stroke = strokes_.tell(event);
    return stroke == platform::KeyStroke::Press || stroke == platform::KeyStroke::Release;
}

OwnShortcuts::OwnShortcuts(QWidget* window) : QObject(window), window_(window)
{
    // Filtering the whole application sees every control's key events before they reach it, and as
    // a child of the window the filter goes with it.
    qApp->installEventFilter(this);
}

bool OwnShortcuts::IsOwnShortcut(const QKeyEvent& event) const
{
    // Keypad keys lose their keypad flag, so Ctrl with keypad 5 matches a shortcut of Ctrl+5. Only
    // the window's own actions count, not those of its controls.
    const QKeySequence pressed(QKeyCombination(event.modifiers() & ~Qt::KeypadModifier, Qt::Key(event.key())));
    for (const QAction* action : window_->actions()) {
        if (action->shortcuts().contains(pressed))
            return true;
    }
    return false;
}

bool OwnShortcuts::eventFilter(QObject* watched, QEvent* event)
{
    const auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != window_)
        return false;
    if (event->type() == QEvent::WindowActivate && widget == window_) {
        keys_.FocusCame();
        return false;
    }
    // A key event goes to the focus first, then on to its parents: it counts once.
    QWidget* const focus = QApplication::focusWidget();
    if (widget != (focus ? focus : window_))
        return false;
    switch (event->type()) {
    case QEvent::ShortcutOverride: {
        auto* key = static_cast<QKeyEvent*>(event);
        if (keys_.Takes(*key) || !IsOwnShortcut(*key))
            return false;
        // Taken from the shortcut, the press comes as a key press, which goes too.
        refused_ = std::pair(platform::KeyStrokes::keyOf(*key), key->timestamp());
        key->accept();
        return true;
    }
    case QEvent::KeyPress: {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Swallows only the press that belongs to the refused override, matched by both key and
        // time.
        return refused_ == std::pair(platform::KeyStrokes::keyOf(*key), key->timestamp());
    }
    case QEvent::KeyRelease:
        // The release is fed to OwnKeys only so it learns the key is up; its answer is ignored and
        // the release passes on.
        keys_.Takes(*static_cast<QKeyEvent*>(event));
        return false;
    default:
        return false;
    }
}
