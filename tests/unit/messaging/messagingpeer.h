#pragma once

#include "platform/messaging/messaging.h"

// The peer's endpoint answers this message only after wParam milliseconds.
inline constexpr quint32 slowMessage = platform::userMessage + 2;
