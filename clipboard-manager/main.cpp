#include "clipboard-manager/clipsource.h"
#include "clipboard-manager/vostrelmain.h"
#include "common/vostrelcommon.h"
#include "platform/app/terminationsignals.h"
#include "platform/clipboard/systemclipboard.h"
#include "platform/memory/heaptrim.h"
#include "platform/messaging/singleinstance.h"
#include "platform/pictures/picturedecoding.h"
#include "richtext/documentdisposal.h"

#include <QApplication>

int main(int argc, char** argv)
{
    platform::returnBigBlocksWhenFreed();
    platform::limitPictureDecoding();
    QApplication application(argc, argv);
    const richtext::DisposalsEndBeforeTheApplication disposals;
    QApplication::setApplicationName(QStringLiteral("Vostrel"));
    QApplication::setQuitOnLastWindowClosed(false);

    // A second start from the same program file acts on nothing.
    const platform::SingleInstance instance;
    if (!instance.isPrimary())
        return 0;

    platform::SystemClipboard clipboard;
    NoBrowserAddresses browsers;
    TformMain formMain(clipboard, browsers, VostrelCommon::ExeDir());
    formMain.CreateForms();
    // The end of the session and SIGTERM close the program as its Exit command does.
    platform::closeOnTermination(&formMain);
    formMain.show();
    return application.exec();
}
