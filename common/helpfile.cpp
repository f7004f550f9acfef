#include "common/helpfile.h"

#include "common/vostrelcommon.h"
#include "platform/dialogs/dialogs.h"
#include "platform/processes/processes.h"

#include <QFileInfo>

QString HelpFile::PathIn(const QString& programFolder)
{
    return programFolder + FileName;
}

void OpenHelpFile(const QString& helpFile)
{
    if (!QFileInfo(helpFile).isFile()) {
        platform::showError(VostrelCommon::CannotOpenTheFileText(helpFile));
        return;
    }
    platform::openWithDesktop(helpFile, [helpFile](const platform::OpenerFailure& failure) {
        platform::showError(VostrelCommon::FileNotOpenedText(helpFile, failure));
    });
}
