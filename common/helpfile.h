#pragma once

#include <QString>

// Opens the program's help file with the desktop's viewer for it; a missing file
// is reported.
void OpenHelpFile(const QString& helpFile);
