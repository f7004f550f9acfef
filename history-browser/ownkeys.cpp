#include "history-browser/ownkeys.h"

#include <QKeyEvent>

bool OwnKeys::Takes(const QKeyEvent& event)
{
    if (event.isAutoRepeat())
        return false;
    if (event.type() == QEvent::KeyPress) {
        down_.insert(event.key());
        return true;
    }
    return event.type() == QEvent::KeyRelease && down_.remove(event.key());
}
