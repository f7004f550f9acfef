#include "common/helpfile.h"

#include "platform/dialogs/dialogs.h"
#include "platform/processes/processes.h"

#include <QFileInfo>

QString HelpFile::PathIn(const QString& programFolder)
{
    return programFolder + FileName;
}

void OpenHelpFile(const QString& helpFile)
{
    const QString cannotOpen = QStringLiteral("Cannot open the file: ") + helpFile + u'.';
    if (!QFileInfo(helpFile).isFile()) {
        platform::showError(cannotOpen);
        return;
    }
    platform::openFileWithDesktop(helpFile, [cannotOpen] {
        platform::showError(cannotOpen + QStringLiteral("\r\n\r\nNo program to show HTML files is set up."));
    });
}
