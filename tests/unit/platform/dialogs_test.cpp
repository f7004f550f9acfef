#include "platform/dialogs/dialogs.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(Dialogs, ScriptedServiceRecordsAndAnswers)
{
    ScriptedDialogs dialogs;
    dialogs.answers = {DialogButton::No, DialogButton::Abort};

    showError("zt.exe is missing\r\n\r\nPlease reinstall Vostrel");
    EXPECT_EQ(askYesNo("Recreate?"), DialogButton::No);
    EXPECT_EQ(askYesNoAbort("Automatically run?"), DialogButton::Abort);
    EXPECT_EQ(askYesNoCancel("Unscripted"), DialogButton::Yes);

    ASSERT_EQ(dialogs.shown.size(), 4);
    EXPECT_EQ(dialogs.shown[0].kind, DialogKind::Error);
    EXPECT_EQ(dialogs.shown[0].text, "zt.exe is missing\r\n\r\nPlease reinstall Vostrel");
    EXPECT_EQ(dialogs.shown[0].buttons, DialogButtons{DialogButton::Ok});
    EXPECT_EQ(dialogs.shown[2].buttons, (DialogButtons{DialogButton::Yes, DialogButton::No, DialogButton::Abort}));
    EXPECT_EQ(dialogs.shown[3].kind, DialogKind::Confirmation);
}

TEST(Dialogs, CaptionsAreTheSystemsOwn)
{
    EXPECT_EQ(dialogCaption(DialogKind::Information), "Information");
    EXPECT_EQ(dialogCaption(DialogKind::Warning), "Warning");
    EXPECT_EQ(dialogCaption(DialogKind::Error), "Error");
    EXPECT_EQ(dialogCaption(DialogKind::Confirmation), "Confirm");
}
