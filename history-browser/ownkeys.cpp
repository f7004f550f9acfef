#include "history-browser/ownkeys.h"

#include "platform/keyboard/keyboardsink.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace {

constexpr quint64 ToolkitKey = quint64(1) << 32;

}  // namespace

quint64 OwnKeys::KeyOf(const QKeyEvent& event)
{
    return event.nativeScanCode() != 0 ? event.nativeScanCode() : ToolkitKey | quint32(event.key());
}

bool OwnKeys::Takes(const QKeyEvent& event)
{
    const quint64 key = KeyOf(event);
    switch (event.type()) {
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress: {
        // Another press while the key is down is a repeat, unless it is the one that
        // put it down, told twice.
        if (const auto pressed = down_.constFind(key); pressed != down_.cend())
            return *pressed == event.timestamp() && !event.isAutoRepeat();
        if (event.isAutoRepeat() || heldFromElsewhere_.contains(key))
            return false;
        down_.insert(key, event.timestamp());
        return true;
    }
    case QEvent::KeyRelease:
        if (event.isAutoRepeat())
            return false;
        // A repeat's release: the keyboard still holds the key. Of a key that went
        // down elsewhere, the presses that follow are repeats too.
        if (event.nativeScanCode() != 0 && platform::keyboardSink().keycodesDown().contains(event.nativeScanCode())) {
            if (!down_.contains(key))
                heldFromElsewhere_.insert(key);
            return false;
        }
        heldFromElsewhere_.remove(key);
        return down_.remove(key) > 0;
    default:
        return false;
    }
}

void OwnKeys::FocusCame()
{
    // The keyboard's state now may already hold the next press, whose event is still
    // on its way: a key held from elsewhere is known by its repeats' releases.
    down_.clear();
    heldFromElsewhere_.clear();
}

OwnShortcuts::OwnShortcuts(QWidget* window) : QObject(window), window_(window)
{
    qApp->installEventFilter(this);
}

bool OwnShortcuts::IsOwnShortcut(const QKeyEvent& event) const
{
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
        refused_ = std::pair(OwnKeys::KeyOf(*key), key->timestamp());
        key->accept();
        return true;
    }
    case QEvent::KeyPress: {
        const auto* key = static_cast<QKeyEvent*>(event);
        return refused_ == std::pair(OwnKeys::KeyOf(*key), key->timestamp());
    }
    case QEvent::KeyRelease:
        keys_.Takes(*static_cast<QKeyEvent*>(event));
        return false;
    default:
        return false;
    }
}
