#pragma once

#include "platform/keyboard/keyboardinput.h"

#include <QFlags>
#include <QList>
#include <QString>

// The keyboard input records of one send, in order.
using TInputArray = QList<platform::InputRecord>;

// The modifier keys a shortcut holds. Whatever order a set is written in, the keys
// go down and up in the order Shift, Ctrl, Alt, Win.
enum class TSIHShift {
    Shift = 0x1,
    Alt = 0x2,
    Ctrl = 0x4,
    Win = 0x8,
};
using TSIHShiftState = QFlags<TSIHShift>;
Q_DECLARE_OPERATORS_FOR_FLAGS(TSIHShiftState)

// A queue of keystrokes for the window that has the keyboard focus: characters,
// texts, virtual keys, modifiers, shortcuts and pauses, built as keyboard records
// and sent in one go by Flush, so that the other program receives them as if typed.
// The Get operations only build records; each Add operation appends what its Get
// twin builds. A press and a release both left out always build nothing.
class TSendInputHelper : public TInputArray {
public:
    static platform::InputRecord GetKeyboardInput(quint16 virtualKey, quint16 scanCode, quint32 flags, quint32 time);
    static TInputArray GetVirtualKey(quint16 virtualKey, bool press, bool release);
    static TInputArray GetShift(TSIHShiftState shiftState, bool press, bool release);
    static TInputArray GetChar(char16_t sendChar, bool press, bool release);
    static TInputArray GetUnicodeChar(char16_t sendChar, bool press, bool release);
    static TInputArray GetText(const QString& sendText, bool appendReturn);
    static TInputArray GetShortCut(TSIHShiftState shiftState, char16_t shortChar);
    static TInputArray GetShortCut(TSIHShiftState shiftState, quint16 shortVK);
    // True while the key is physically down.
    static bool IsVirtualKeyPressed(quint16 virtualKey);

    void AddKeyboardInput(quint16 virtualKey, quint16 scanCode, quint32 flags, quint32 time);
    void AddVirtualKey(quint16 virtualKey, bool press, bool release);
    void AddShift(TSIHShiftState shiftState, bool press, bool release);
    void AddChar(char16_t sendChar, bool press, bool release);
    void AddText(const QString& sendText, bool appendReturn);
    void AddShortCut(TSIHShiftState shiftState, char16_t shortChar);
    void AddShortCut(TSIHShiftState shiftState, quint16 shortVK);
    // A pause between the records before and after it.
    void AddDelay(quint32 milliseconds);

    TInputArray GetInputArray() const;

    // Sends the queue and empties it: the records between two pauses go out as one
    // batch, and each pause blocks the thread. With Caps Lock on, it is switched off
    // around the whole queue and on again at its end.
    void Flush();
};
