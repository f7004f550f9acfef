#pragma once

#include "common/sendinputhelper.h"

// The program's one keystroke queue; every caller fills it and flushes it in one go.
extern TSendInputHelper GlobalInputHelper;

// Sends a modifier with a character at once: kind 1 Shift, 2 Ctrl, 3 Alt; another
// kind sends only what was queued before.
void SendShortCut(int kind, char16_t character);

// The same with a virtual key in place of the character.
void SendShortCutVK(qint32 kind, quint16 virtualKey);
