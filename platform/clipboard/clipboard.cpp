#include "platform/clipboard/clipboard.h"

#include <utility>

namespace platform {

void Clipboard::hold()
{
    ++holds_;
}

void Clipboard::release()
{
    if (holds_ == 0 || --holds_ > 0 || !waitingChange_)
        return;
    std::exchange(waitingChange_, nullptr)();
    // Announced from the event loop, as every change is: the holder goes on first.
    QMetaObject::invokeMethod(this, &Clipboard::changed, Qt::QueuedConnection);
}

bool Clipboard::takeEffectUnlessHeld(std::function<void()> change)
{
    if (holds_ > 0) {
        waitingChange_ = std::move(change);
        return false;
    }
    change();
    return true;
}

}  // namespace platform
