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
    if (!QFileInfo(helpFile).isFile() || !platform::openWithDesktop(helpFile))
        platform::showError(QStringLiteral("Cannot open the file: ") + helpFile + u'.');
}
