#pragma once

#include "platform/keyboard/keyboardsink.h"

#include <QElapsedTimer>
#include <QHash>

namespace platform {

// A sink for tests: records every batch with the moment it was sent, answers the
// character lookup from a layout table (US English unless a test changes it) and
// keeps key states that Caps Lock presses toggle. Installs itself as the
// program-wide sink while it lives.
class FakeKeyboardSink : public KeyboardSink {
public:
    struct SentBatch {
        InputBatch records;
        qint64 sentAtMs = 0;  // since the sink was made
    };

    FakeKeyboardSink();
    ~FakeKeyboardSink() override;
    FakeKeyboardSink(const FakeKeyboardSink&) = delete;
    FakeKeyboardSink& operator=(const FakeKeyboardSink&) = delete;

    void send(const InputBatch& batch) override;
    std::optional<quint16> keyScan(char16_t character) override;
    quint16 keyState(quint16 virtualKey) override;

    // Character -> lookup answer; a character missing here has no key.
    QHash<char16_t, quint16> layout;
    QHash<quint16, quint16> keyStates;
    QList<SentBatch> batches;

    // The lookup answers of a US English layout for the printable ASCII characters,
    // Tab, Return and Backspace.
    static QHash<char16_t, quint16> usLayout();

private:
    QElapsedTimer clock_;
};

}  // namespace platform
