#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

// How the virtual-key codes of the record format meet X11 keysyms: which keysyms a
// virtual key stands for, and the names keys are shown with.
namespace platform::virtualkeys {

// The keysyms that stand for the virtual key, preferred first; empty when it
// stands for none that we know.
QList<quint32> keysymsOf(quint16 virtualKey);

// The virtual key a keysym belongs to; 0 when none.
quint16 virtualKeyOf(quint32 keysym);

// The key's name as shown in hotkey texts: a fixed English name for keys that type
// no character ("Enter", "Page Up", "Num +", "F5"), else the character of the key
// in upper case; empty for an unknown key.
QString keyName(quint16 virtualKey);

}  // namespace platform::virtualkeys
