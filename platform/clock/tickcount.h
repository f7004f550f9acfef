#pragma once

#include <QtGlobal>

#include <functional>

namespace platform {

// Milliseconds since an arbitrary start, as an unsigned 32-bit number that wraps
// around after about 49.7 days. Callers compare ticks by unsigned subtraction.
quint32 tickCount();

// Tests replace the clock; an empty function restores the monotonic system clock.
void setTickSource(std::function<quint32()> source);

}  // namespace platform
