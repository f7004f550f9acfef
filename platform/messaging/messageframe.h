#pragma once

#include "platform/messaging/messaging.h"

#include <QByteArray>

// How a message travels between two programs: one frame per connection, a fixed
// header (marker, message number, wParam, lParam, data size) and the data bytes;
// the answer comes back as eight bytes. All numbers are little-endian.
namespace platform::messageframe {

inline constexpr qsizetype headerSize = 28;
inline constexpr qsizetype answerSize = 8;

// The frame of a message; empty when it would exceed maximumMessageSize.
QByteArray encode(const WindowMessage& message);

enum class Decoded {
    Incomplete,  // a start of a frame: more bytes may complete it
    Complete,
    Malformed,   // no frame of ours, too large, or followed by stray bytes
};

// Reads the frame that the bytes received so far hold.
Decoded decode(const QByteArray& received, WindowMessage& message);

QByteArray encodeAnswer(qint64 answer);
// The answer in the first answerSize bytes, which the caller has checked are there.
qint64 decodeAnswer(const QByteArray& bytes);

}  // namespace platform::messageframe
