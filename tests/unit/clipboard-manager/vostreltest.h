#pragma once

#include "clipboard-manager/vostrelmain.h"
#include "platform/clipboard/fakeclipboard.h"
#include "platform/clock/tickcount.h"
#include "platform/dialogs/dialogs.h"
#include "tests/support/privateruntimefolder.h"
#include "tests/support/testfiles.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

// The clipboard manager in a throwaway portable folder, with a fake clipboard,
// scripted dialogs and a clock that only the test moves. Its settings skip the
// first start's questions and the history browser's start; its own runtime folder
// means that no history browser of a desktop session or of another test is ever
// found, let alone sent a command.
class VostrelTest : public PrivateRuntimeFolder {
protected:
    void SetUp() override
    {
        PrivateRuntimeFolder::SetUp();
        platform::setTickSource([this] { return now; });
        writeSettings();
    }

    void TearDown() override
    {
        form.reset();
        platform::setTickSource({});
        PrivateRuntimeFolder::TearDown();
    }

    QString programFolder() const { return folder.path() + u'/'; }

    // The usual settings, followed by more keys or sections.
    void writeSettings(const QByteArray& more = {}) const
    {
        ASSERT_TRUE(writeTestFile(programFolder() + "Vostrel.ini",
                                  "[Options]\nStartHBAutomWithVostrel=0\nFirstTimeStart=0\n" + more));
    }

    void start() { form = std::make_unique<TformMain>(clipboard, browsers, programFolder()); }

    // A change that comes well after the damping windows of the last one.
    void copy(const platform::ClipboardContent& content)
    {
        now += 1500;
        change(content);
    }

    // A change at the clock's present time, delivered as the desktop delivers it.
    void change(const platform::ClipboardContent& content)
    {
        clipboard.setContent(content);
        QCoreApplication::processEvents();
        settle();
    }

    // The files the window asked for are written, and their results are in.
    void settle() const
    {
        if (form) {
            ASSERT_TRUE(QTest::qWaitFor([this] { return !form->busyBeside(); }, 20000));
        }
    }

    quint32 now = 100000;
    QTemporaryDir folder;
    platform::FakeClipboard clipboard;
    NoBrowserAddresses browsers;
    platform::ScriptedDialogs dialogs;
    std::unique_ptr<TformMain> form;
};
