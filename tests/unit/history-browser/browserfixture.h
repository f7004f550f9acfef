#pragma once

#include "history-browser/orbekmain.h"
#include "platform/clipboard/fakeclipboard.h"
#include "platform/dialogs/dialogs.h"
#include "platform/ini/inifile.h"
#include "tests/support/privateruntimefolder.h"
#include "tests/support/testfiles.h"

#include <QAction>
#include <QTemporaryDir>

#include <memory>

// A history browser in a throwaway portable folder, with a fake clipboard and
// scripted dialogs.
class BrowserTest : public PrivateRuntimeFolder {
protected:
    void SetUp() override
    {
        PrivateRuntimeFolder::SetUp();
        ASSERT_TRUE(folder_.isValid());
    }

    QString programFolder() const { return folder_.path() + u'/'; }

    void writeSettings(const QByteArray& text) const { writeTestFile(programFolder() + "Vostrel.ini", text); }
    platform::IniDocument settings() const { return platform::IniFile(programFolder() + "Vostrel.ini").read(); }

    std::unique_ptr<TformOrbek> start(const QStringList& parameters = {})
    {
        return std::make_unique<TformOrbek>(clipboard, programFolder(), parameters);
    }

    // Closes the window as the tray's terminate command does.
    void terminate(TformOrbek& form)
    {
        dialogs.answers = {platform::DialogButton::Yes};
        form.findChild<QAction*>("mTerminateHistoryBrowser")->trigger();
    }

    QTemporaryDir folder_;
    platform::FakeClipboard clipboard;
    platform::ScriptedDialogs dialogs;
};
