#include "common/sendinputhelper.h"

#include "platform/keyboard/keyboardsink.h"

#include <QThread>

using platform::InputRecord;

namespace {

// The modifiers in the order their keys go down and come up.
constexpr struct {
    TSIHShift member;
    quint16 virtualKey;
} modifierKeys[] = {
    {TSIHShift::Shift, platform::VK_SHIFT},
    {TSIHShift::Ctrl, platform::VK_CONTROL},
    {TSIHShift::Alt, platform::VK_MENU},
    {TSIHShift::Win, platform::VK_LWIN},
};

// The key that types the character and the modifiers it needs. A character that
// no key types is typed as a Unicode character instead: the lookup's failure
// answer would press Shift, Ctrl and Alt with a key that does not exist. So is a
// character that needs Ctrl and Alt together (AltGr): pressing Ctrl and Alt does not
// give AltGr on every system, and then the wrong character would arrive.
std::optional<quint16> keyOf(char16_t character)
{
    const std::optional<quint16> key = platform::keyboardSink().keyScan(character);
    constexpr quint16 altGr = platform::KeyScanCtrl | platform::KeyScanAlt;
    if (!key || (*key & altGr) == altGr)
        return std::nullopt;
    return key;
}

TSIHShiftState modifiersOf(quint16 key)
{
    TSIHShiftState shiftState;
    shiftState.setFlag(TSIHShift::Shift, key & platform::KeyScanShift);
    shiftState.setFlag(TSIHShift::Ctrl, key & platform::KeyScanCtrl);
    shiftState.setFlag(TSIHShift::Alt, key & platform::KeyScanAlt);
    return shiftState;
}

}  // namespace

InputRecord TSendInputHelper::GetKeyboardInput(quint16 virtualKey, quint16 scanCode, quint32 flags, quint32 time)
{
    InputRecord record;
    record.type = InputRecord::Keyboard;
    record.virtualKey = virtualKey;
    record.scanCode = scanCode;
    record.flags = flags;
    record.time = time;
    return record;
}

TInputArray TSendInputHelper::GetVirtualKey(quint16 virtualKey, bool press, bool release)
{
    TInputArray records;
    if (press)
        records.append(GetKeyboardInput(virtualKey, 0, 0, 0));
    if (release)
        records.append(GetKeyboardInput(virtualKey, 0, InputRecord::KeyUp, 0));
    return records;
}

TInputArray TSendInputHelper::GetShift(TSIHShiftState shiftState, bool press, bool release)
{
    TInputArray records;
    for (const auto& modifier : modifierKeys) {
        if (shiftState.testFlag(modifier.member))
            records += GetVirtualKey(modifier.virtualKey, press, release);
    }
    return records;
}

TInputArray TSendInputHelper::GetChar(char16_t sendChar, bool press, bool release)
{
    const std::optional<quint16> key = sendChar >= 1 && sendChar <= 126 ? keyOf(sendChar) : std::nullopt;
    if (!key)
        return GetUnicodeChar(sendChar, press, release);
    const quint16 virtualKey = *key & 0xFF;
    if (!press)
        return GetVirtualKey(virtualKey, false, release);
    const TSIHShiftState modifiers = modifiersOf(*key);
    return GetShift(modifiers, true, false) + GetVirtualKey(virtualKey, true, release)
           + GetShift(modifiers, false, true);
}

// The system has no "extra information" of a message to stamp on Unicode records;
// they carry 0 like every other record.
TInputArray TSendInputHelper::GetUnicodeChar(char16_t sendChar, bool press, bool release)
{
    TInputArray records;
    if (press)
        records.append(GetKeyboardInput(0, sendChar, InputRecord::Unicode, 0));
    if (release)
        records.append(GetKeyboardInput(0, sendChar, InputRecord::Unicode | InputRecord::KeyUp, 0));
    return records;
}

TInputArray TSendInputHelper::GetText(const QString& sendText, bool appendReturn)
{
    TInputArray records;
    for (const QChar unit : sendText)
        records += GetChar(unit.unicode(), true, true);
    if (appendReturn && !records.isEmpty())
        records += GetVirtualKey(platform::VK_RETURN, true, true);
    return records;
}

TInputArray TSendInputHelper::GetShortCut(TSIHShiftState shiftState, char16_t shortChar)
{
    return GetShift(shiftState, true, false) + GetChar(shortChar, true, true) + GetShift(shiftState, false, true);
}

TInputArray TSendInputHelper::GetShortCut(TSIHShiftState shiftState, quint16 shortVK)
{
    return GetShift(shiftState, true, false) + GetVirtualKey(shortVK, true, true) + GetShift(shiftState, false, true);
}

bool TSendInputHelper::IsVirtualKeyPressed(quint16 virtualKey)
{
    return platform::keyboardSink().keyState(virtualKey) & platform::KeyStateDown;
}

void TSendInputHelper::AddKeyboardInput(quint16 virtualKey, quint16 scanCode, quint32 flags, quint32 time)
{
    append(GetKeyboardInput(virtualKey, scanCode, flags, time));
}

void TSendInputHelper::AddVirtualKey(quint16 virtualKey, bool press, bool release)
{
    append(GetVirtualKey(virtualKey, press, release));
}

void TSendInputHelper::AddShift(TSIHShiftState shiftState, bool press, bool release)
{
    append(GetShift(shiftState, press, release));
}

void TSendInputHelper::AddChar(char16_t sendChar, bool press, bool release)
{
    append(GetChar(sendChar, press, release));
}

void TSendInputHelper::AddText(const QString& sendText, bool appendReturn)
{
    append(GetText(sendText, appendReturn));
}

void TSendInputHelper::AddShortCut(TSIHShiftState shiftState, char16_t shortChar)
{
    append(GetShortCut(shiftState, shortChar));
}

void TSendInputHelper::AddShortCut(TSIHShiftState shiftState, quint16 shortVK)
{
    append(GetShortCut(shiftState, shortVK));
}

void TSendInputHelper::AddDelay(quint32 milliseconds)
{
    InputRecord marker;
    marker.type = InputRecord::Delay;
    marker.time = milliseconds;
    append(marker);
}

TInputArray TSendInputHelper::GetInputArray() const
{
    return *this;
}

void TSendInputHelper::Flush()
{
    platform::KeyboardSink& sink = platform::keyboardSink();
    // On and not held down: every letter would arrive in the wrong case.
    if (sink.keyState(platform::VK_CAPITAL) == platform::KeyStateToggled) {
        const TInputArray capsLock = GetVirtualKey(platform::VK_CAPITAL, true, true);
        for (qsizetype index = 0; index < capsLock.size(); ++index)
            insert(index, capsLock[index]);
        append(capsLock);
    }
    platform::InputBatch batch;
    for (const InputRecord& entry : std::as_const(*this)) {
        if (entry.type == InputRecord::Delay) {
            sink.send(batch);
            batch.clear();
            QThread::msleep(entry.time);
        } else if (entry.type == InputRecord::Keyboard) {
            batch.append(entry);
        }
    }
    sink.send(batch);
    clear();
}
