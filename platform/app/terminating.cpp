/*
 * Keeps the flag in one atomic bool that stays false until setTerminating changes it.
 */
#include "platform/app/terminating.h"

#include <atomic>

namespace platform {

namespace {
std::atomic<bool> terminating{false};
}

bool isTerminating() { return terminating.load(); }

void setTerminating(bool value) { terminating.store(value); }

}  // namespace platform
