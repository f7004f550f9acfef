#pragma once

#include <QKeyCombination>
#include <QKeySequenceEdit>

#include <optional>

// The hotkey value of a key combination: the virtual key in the low byte, Shift,
// Ctrl and Alt as flags above it; nothing for a key without a virtual key.
std::optional<quint16> HotkeyOfKeyCombination(QKeyCombination combination);
// The key combination of a hotkey value; nothing for 0 or an unknown key.
std::optional<QKeyCombination> KeyCombinationOfHotkey(quint16 hotkey);
// Whether a hotkey value may serve as a global hotkey: one with Ctrl or Alt, or one of
// the keys that a desktop takes alone. Any other key, alone or with Shift, is typed in
// programs, and a global hotkey would take it from every one of them.
bool IsAcceptedHotkey(quint16 hotkey);

// A field that takes one key combination and holds it as a hotkey value (0: none).
// Backspace and Delete empty it; a combination that IsAcceptedHotkey refuses leaves it
// as it was, and a refused value given to it empties it.
class THotKey : public QKeySequenceEdit {
    Q_OBJECT
public:
    explicit THotKey(QWidget* parent = nullptr);

    quint16 HotKey() const { return hotKey_; }
    void SetHotKey(quint16 hotkey);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void TakeFirstChord();

    quint16 hotKey_ = 0;
};
