#pragma once

#include "history-browser/orbekmain.h"
#include "platform/clipboard/fakeclipboard.h"
#include "platform/dialogs/dialogs.h"
#include "platform/ini/inifile.h"
#include "tests/support/privateruntimefolder.h"
#include "tests/support/testfiles.h"

#include <QAction>
#include <QTemporaryDir>
#include <QTest>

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

    // The window as its creation leaves it: the history's purge runs beside it, and
    // the folders are watched and listed only after that.
    std::unique_ptr<TformOrbek> create(const QStringList& parameters = {})
    {
        return std::make_unique<TformOrbek>(clipboard, programFolder(), parameters);
    }

    // The window once the purge has ended and its lists have started.
    std::unique_ptr<TformOrbek> start(const QStringList& parameters = {})
    {
        auto form = create(parameters);
        EXPECT_TRUE(QTest::qWaitFor([&] { return form->state().StartupDone; }, 10000));
        return form;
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
