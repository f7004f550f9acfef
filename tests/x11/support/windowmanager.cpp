#include "tests/x11/support/windowmanager.h"

namespace x11test {

WindowManager::WindowManager(const XServer& server) : server_(server)
{
    openbox_ = std::make_unique<Program>(server, QStringLiteral("openbox"),
                                         QStringList{QStringLiteral("--sm-disable"), QStringLiteral("--config-file"),
                                                     QStringLiteral("/dev/null")});
    // A window manager names itself on the root window once it manages the screen.
    running_ = openbox_->started() && waitUntil([this] { return checkWindow().has_value(); });
}

std::optional<QString> WindowManager::checkWindow() const
{
    // "_NET_SUPPORTING_WM_CHECK(WINDOW): window id # 0x200009"
    const auto named =
        server_.run(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")});
    if (!named || !named->contains(QLatin1String("window id # ")))
        return std::nullopt;
    return named->section(u'#', 1).trimmed();
}

}  // namespace x11test
