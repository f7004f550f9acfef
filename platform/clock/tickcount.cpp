/*
 * Hands out 32-bit millisecond ticks from the monotonic clock, or from a function installed by
 * setTickSource, which tickCount checks on every call.
 */
#include "platform/clock/tickcount.h"

#include <time.h>

namespace platform {

namespace {

quint32 monotonicMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const quint64 ms = quint64(now.tv_sec) * 1000u + quint64(now.tv_nsec) / 1000000u;
    // Only the low 32 bits are kept, so the count wraps around.
    return quint32(ms);
}

std::function<quint32()>& source()
{
    static std::function<quint32()> current;
    return current;
}

}  // namespace

quint32 tickCount()
{
    return source() ? source()() : monotonicMilliseconds();
}

void setTickSource(std::function<quint32()> replacement)
{
    source() = std::move(replacement);
}

}  // namespace platform
