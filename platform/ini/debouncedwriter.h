#pragma once

#include <QObject>
#include <QTimer>

#include <chrono>
#include <functional>

namespace platform {

// Writes settings soon after they change rather than only when the program ends, so
// that a program killed or cut off from its display loses at most the changes of
// the last moment. The write runs once the delay has passed since the first change
// it has not yet written: a burst of changes (a window dragged, a spin box held)
// costs one write, and a change that never stops still gets written every delay.
class DebouncedWriter : public QObject {
    Q_OBJECT
public:
    DebouncedWriter(std::function<void()> write, std::chrono::milliseconds delay, QObject* parent = nullptr);

    // Something that the write stores has changed.
    void changed();
    // Writes at once, whether or not anything changed, and forgets the pending change.
    void writeNow();
    bool pending() const { return timer_.isActive(); }

private:
    std::function<void()> write_;
    QTimer timer_;
};

}  // namespace platform
