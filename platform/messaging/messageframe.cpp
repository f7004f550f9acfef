#include "platform/messaging/messageframe.h"

#include <QtEndian>

#include <cstring>

namespace platform::messageframe {

namespace {

constexpr char marker[4] = {'V', 'M', 'S', 'G'};
constexpr qsizetype maximumDataSize = maximumMessageSize - headerSize;

template <typename T>
void append(QByteArray& bytes, T value)
{
    char buffer[sizeof(T)];
    qToLittleEndian(value, buffer);
    bytes.append(buffer, sizeof(T));
}

template <typename T>
T read(const QByteArray& bytes, qsizetype offset)
{
    return qFromLittleEndian<T>(bytes.constData() + offset);
}

}  // namespace

QByteArray encode(const WindowMessage& message)
{
    if (message.data.size() > maximumDataSize)
        return {};
    QByteArray frame;
    frame.reserve(headerSize + message.data.size());
    frame.append(marker, sizeof marker);
    append<quint32>(frame, message.message);
    append<qint64>(frame, message.wParam);
    append<qint64>(frame, message.lParam);
    append<quint32>(frame, quint32(message.data.size()));
    frame.append(message.data);
    return frame;
}

Decoded decode(const QByteArray& received, WindowMessage& message)
{
    // A wrong start is refused at once, so that a stranger's bytes are never collected.
    const qsizetype markerBytesReceived = qMin(received.size(), qsizetype(sizeof marker));
    if (std::memcmp(received.constData(), marker, size_t(markerBytesReceived)) != 0)
        return Decoded::Malformed;
    if (received.size() < headerSize)
        return Decoded::Incomplete;
    const quint32 dataSize = read<quint32>(received, 24);
    if (dataSize > quint32(maximumDataSize))
        return Decoded::Malformed;
    const qsizetype frameSize = headerSize + qsizetype(dataSize);
    if (received.size() < frameSize)
        return Decoded::Incomplete;
    if (received.size() > frameSize)
        return Decoded::Malformed;
    message.message = read<quint32>(received, 4);
    message.wParam = read<qint64>(received, 8);
    message.lParam = read<qint64>(received, 16);
    message.data = received.mid(headerSize);
    return Decoded::Complete;
}

QByteArray encodeAnswer(qint64 answer)
{
    QByteArray bytes;
    append<qint64>(bytes, answer);
    return bytes;
}

qint64 decodeAnswer(const QByteArray& bytes)
{
    return read<qint64>(bytes, 0);
}

}  // namespace platform::messageframe
