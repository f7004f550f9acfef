#include "common/helpfile.h"

#include "platform/dialogs/dialogs.h"
#include "platform/processes/processes.h"

#include <QFileInfo>

void OpenHelpFile(const QString& helpFile)
{
    if (!QFileInfo(helpFile).isFile()) {
        platform::showError(QStringLiteral("Cannot open the file: ") + helpFile + u'.');
        return;
    }
    platform::openWithDesktop(helpFile);
}
