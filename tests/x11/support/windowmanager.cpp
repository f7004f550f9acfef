#include "tests/x11/support/windowmanager.h"

namespace x11test {

WindowManager::WindowManager(const XServer& server)
{
    openbox_ = std::make_unique<Program>(server, QStringLiteral("openbox"),
                                         QStringList{QStringLiteral("--sm-disable"), QStringLiteral("--config-file"),
                                                     QStringLiteral("/dev/null")});
    // A window manager names itself on the root window once it manages the screen.
    running_ = openbox_->started() && waitUntil([&server] {
                   const auto named = server.run(QStringLiteral("xprop"),
                                                 {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")});
                   return named && named->contains(QLatin1String("window id"));
               });
}

}  // namespace x11test
