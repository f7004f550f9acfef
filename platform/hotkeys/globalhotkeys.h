#pragma once

#include <QAbstractNativeEventFilter>
#include <QList>
#include <QObject>
#include <QString>

namespace platform {

// A hotkey value: the virtual key in the low byte and the modifier flags above it.
inline constexpr quint16 HotkeyWin = 0x1000;
inline constexpr quint16 HotkeyShift = 0x2000;
inline constexpr quint16 HotkeyCtrl = 0x4000;
inline constexpr quint16 HotkeyAlt = 0x8000;

// The hotkey as the user reads it: the held modifiers in the order Ctrl, Shift, Alt,
// Win, each followed by "+", then the key's name ("Ctrl+Alt+V").
QString hotkeyText(quint16 hotkey);

// System-wide hotkeys: a registered key combination is taken from every other
// program (a key grab on the root window, whatever the state of Num Lock and Caps
// Lock), and each press is reported on the main thread. Ctrl+Alt+F1 .. F12 never
// arrive: the X server switches terminals with them. Hotkeys end with the object.
class GlobalHotkeys : public QObject, private QAbstractNativeEventFilter {
    Q_OBJECT
public:
    explicit GlobalHotkeys(QObject* parent = nullptr);
    ~GlobalHotkeys() override;

    // False when the hotkey cannot be had: 0, a key the keyboard lacks, a
    // combination another program holds, or one registered here already.
    bool registerHotkey(quint16 hotkey);
    void unregisterHotkey(quint16 hotkey);
    void unregisterAll();

signals:
    void hotkeyPressed(quint16 hotkey);

private:
    struct Grab {
        quint16 hotkey;
        quint8 keycode;
        quint16 modifiers;
        // The lock modifiers (Caps Lock, Num Lock) the grab was repeated for, as the
        // modifier map named them then: an ungrab must meet the same variants.
        quint16 lockModifiers;
    };

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;
    void ungrab(const Grab& grab);

    QList<Grab> grabs_;
};

}  // namespace platform
