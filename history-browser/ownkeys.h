#pragma once

#include <QSet>

class QKeyEvent;

// The keys a control has seen go down, so that it acts on a key only as its own: the
// release of a key that went down in another window (a message that the key closed)
// and the repeats of a key held down start nothing.
class OwnKeys {
public:
    // Call with every key press and release the control gets; whether the event may
    // start an action: a first press, or the release of a press seen here.
    bool Takes(const QKeyEvent& event);

private:
    QSet<int> down_;
};
