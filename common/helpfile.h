#pragma once

#include <QString>

// The user guide that both programs open for help: an HTML page that the build puts
// beside the programs.
namespace HelpFile {

inline const QString FileName = QStringLiteral("Vostrel.html");

// The help file of the programs in that folder (which ends with "/").
QString PathIn(const QString& programFolder);

}  // namespace HelpFile

// Opens the program's help file with the desktop's default program for it; a missing
// file, or a desktop with no program to show it, is reported.
void OpenHelpFile(const QString& helpFile);
