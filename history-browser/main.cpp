#include "common/vostrelcommon.h"
#include "history-browser/orbekmain.h"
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
    QApplication::setApplicationName(QStringLiteral("Orbek"));
    // The window goes into the tray and comes back: only its own close ends the program.
    QApplication::setQuitOnLastWindowClosed(false);

    // A second start from the same program file brings the first forward and ends.
    platform::SingleInstance instance;
    if (!instance.isPrimary())
        return 0;

    // The browser only pastes now and then: every clip the clipboard manager takes in
    // would otherwise cross the X server a second time, into this program.
    platform::SystemClipboard clipboard(nullptr, platform::SystemClipboard::Reading::OnDemand);
    TformOrbek formOrbek(clipboard, VostrelCommon::ExeDir(), QApplication::arguments().mid(1));
    if (formOrbek.CreationFailed())
        return 1;
    QObject::connect(&instance, &platform::SingleInstance::instanceCreated, &formOrbek,
                     &TformOrbek::JvAppInstancesInstanceCreated);
    QObject::connect(&formOrbek, &TformOrbek::Closed, &application, &QApplication::quit, Qt::QueuedConnection);
    // The end of the session and SIGTERM close the window without a question.
    platform::closeOnTermination(&formOrbek);
    formOrbek.show();
    return application.exec();
}
