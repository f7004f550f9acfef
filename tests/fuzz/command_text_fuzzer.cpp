// Feeds arbitrary copy data to the history browser's reader of command texts. A
// command found must be one the text holds the key of, and a path must stand
// between double quotes in the text.
#include "common/browsercommands.h"
#include "history-browser/commandtext.h"
#include "platform/messaging/messaging.h"
#include "tests/fuzz/fuzzcheck.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text =
        platform::textFromCopyData(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    const BrowserCommand command = ParseBrowserCommand(text);
    switch (command.kind) {
    case BrowserCommand::Kind::ShowHistoryBrowser:
        check(text.contains(BrowserCommands::CommandKey(BrowserCommands::ShowHistoryBrowser)) && !text.contains(u'"'));
        break;
    case BrowserCommand::Kind::ShowFilesTab:
        check(text.contains(BrowserCommands::CommandKey(BrowserCommands::ShowFilesTab)) && !text.contains(u'"'));
        break;
    case BrowserCommand::Kind::ShowTempFilesClip:
        check(text.contains(BrowserCommands::CommandKey(BrowserCommands::ShowTempFilesClip)));
        check(!command.path.isEmpty() && !command.path.contains(u'"'));
        check(text.contains(u'"' + command.path + u'"'));
        break;
    case BrowserCommand::Kind::None:
        check(command.path.isEmpty());
        break;
    }
    return 0;
}
