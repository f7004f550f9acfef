/*
 * Names the application, builds the helper's window from the program folder and the desktop's
 * application folders, lets termination close it, and runs the event loop.
 */
#include "common/desktopentry.h"
#include "common/vostrelcommon.h"
#include "graphics-helper/pelkmain.h"
#include "platform/app/terminationsignals.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("pelk"));

    TformPelk formPelk(VostrelCommon::ExeDir(), DesktopEntries::ApplicationFolders());
    platform::closeOnTermination(&formPelk);
    formPelk.show();
    return application.exec();
}
