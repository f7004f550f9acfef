/*
 * Checks the dialog service. ScriptedDialogs records every message and answers from a list, and
 * showErrorUnlessOpen keeps a second error with the same cause off the screen. The real service
 * shows plain text with its caption and modality, copies a message on Ctrl+C, is not answered by
 * key repeats, and answers at once while the program is terminating. Real-message tests queue a
 * zero timer before the call, because the call blocks in the box's event loop and the timer is the
 * only code that runs while the box is up.
 */
#include "platform/dialogs/dialogs.h"

#include "platform/app/terminating.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace platform;

TEST(Dialogs, ScriptedServiceRecordsAndAnswers)
{
    // While it lives, the free functions below go to it instead of showing real boxes.
    ScriptedDialogs dialogs;
    // The questions that follow use these answers in order; showError takes none.
    dialogs.answers = {DialogButton::No, DialogButton::Abort};

    showError("zt.exe is missing\r\n\r\nPlease reinstall Vostrel");
    EXPECT_EQ(askYesNo("Recreate?"), DialogButton::No);
    EXPECT_EQ(askYesNoAbort("Automatically run?"), DialogButton::Abort);
    // Once the answers are used up, the question gets Yes.
    EXPECT_EQ(askYesNoCancel("Unscripted"), DialogButton::Yes);

    // The error counts too, which makes four messages.
    ASSERT_EQ(dialogs.shown.size(), 4);
    EXPECT_EQ(dialogs.shown[0].kind, DialogKind::Error);
    EXPECT_EQ(dialogs.shown[0].text, "zt.exe is missing\r\n\r\nPlease reinstall Vostrel");
    EXPECT_EQ(dialogs.shown[0].buttons, DialogButtons{DialogButton::Ok});
    EXPECT_EQ(dialogs.shown[2].buttons, (DialogButtons{DialogButton::Yes, DialogButton::No, DialogButton::Abort}));
    EXPECT_EQ(dialogs.shown[3].kind, DialogKind::Confirmation);
}

TEST(Dialogs, AnErrorWhoseCauseHasAMessageOpenGoesToTheLogInstead)
{
    ScriptedDialogs dialogs;
    QStringList logged;
    // A message handler is a plain function pointer, so the lambda cannot capture anything and
    // reaches the list through this static.
    static QStringList* log = nullptr;
    log = &logged;
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& message) { log->append(message); });
    // Runs while a message is up, the way a second error arrives while the first waits for its
    // answer.
    dialogs.whileShown = [](const ScriptedDialogs::Shown& shown) {
        if (shown.text != "first")
            return;
        // Same cause as the open message, so it is logged and not shown.
        showErrorUnlessOpen("No space left on device", "again");
        // A different cause is shown even while the first is open.
        showErrorUnlessOpen("Read-only file system", "another cause");
    };
    showErrorUnlessOpen("No space left on device", "first");
    // Once the first is answered, its cause is free again and the message shows.
    showErrorUnlessOpen("No space left on device", "after the answer");
    // Restored before the expectations, so later tests log normally.
    qInstallMessageHandler(previous);

    QStringList shown;
    for (const auto& message : dialogs.shown)
        shown.append(message.text);
    EXPECT_EQ(shown, (QStringList{"first", "another cause", "after the answer"}));
    EXPECT_EQ(logged, QStringList{"again"});
    EXPECT_EQ(dialogs.shown.first().kind, DialogKind::Error);
}

TEST(Dialogs, CaptionsAreTheSystemsOwn)
{
    EXPECT_EQ(dialogCaption(DialogKind::Information), "Information");
    EXPECT_EQ(dialogCaption(DialogKind::Warning), "Warning");
    EXPECT_EQ(dialogCaption(DialogKind::Error), "Error");
    EXPECT_EQ(dialogCaption(DialogKind::Confirmation), "Confirm");
}

TEST(Dialogs, RealMessagesShowTheirTextAsPlainTextWithTheGivenCaption)
{
    QMessageBox* seen = nullptr;
    QString text;
    Qt::TextFormat format = Qt::AutoText;
    QString caption;
    Qt::WindowModality modality = Qt::NonModal;
    QTimer::singleShot(0, [&] {
        // The message box is the active modal widget while showMessage waits.
        seen = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!seen)
            return;
        text = seen->text();
        format = seen->textFormat();
        caption = seen->windowTitle();
        modality = seen->windowModality();
        // Clicking a button ends the box's loop and lets showMessage return.
        seen->button(QMessageBox::No)->click();
    });
    const DialogButton answer = showMessage(DialogKind::Confirmation, "Delete <b>/tmp/a<b>?",
                                            {DialogButton::Yes, DialogButton::No}, "Vostrel History Browser");
    ASSERT_NE(seen, nullptr);
    EXPECT_EQ(answer, DialogButton::No);
    // Plain text keeps the tags exactly as typed instead of rendering them.
    EXPECT_EQ(text, "Delete <b>/tmp/a<b>?");
    EXPECT_EQ(format, Qt::PlainText);
    EXPECT_EQ(caption, "Vostrel History Browser");
    EXPECT_EQ(modality, Qt::ApplicationModal);

    ScriptedDialogs dialogs;
    showError("Without a caption");
    // With no caption given, the kind's own caption is used.
    EXPECT_EQ(dialogs.shown.at(0).caption, "Error");
}

// A path or a reason that a message names can be taken elsewhere.
TEST(Dialogs, CtrlCCopiesAMessageWithItsCaptionAndButtons)
{
    QString copied;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        // The key must reach the active box, or Ctrl+C would go elsewhere.
        EXPECT_TRUE(QTest::qWaitForWindowActive(box));
        QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
        copied = QGuiApplication::clipboard()->text();
        box->button(QMessageBox::Ok)->click();
    });
    showError("Cannot open file \"/h/a.txt\". No such file or directory");
    // The caption, the text and the button labels, each between dashed lines.
    EXPECT_EQ(copied, "---------------------------\nError\n---------------------------\n"
                      "Cannot open file \"/h/a.txt\". No such file or directory\n---------------------------\n"
                      "OK\n---------------------------\n");
}

// Return held down on an action that failed repeats into the failure's message: its
// repeats come as releases and presses with one time stamp, some of which the toolkit
// does not tell from new ones. The message stays until Return is pressed anew.
TEST(Dialogs, TheRepeatsOfAKeyHeldAsAMessageCameDoNotAnswerIt)
{
    bool stayed = false;
    bool answered = false;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        EXPECT_TRUE(QTest::qWaitForWindowActive(box));
        const auto send = [box](QEvent::Type type, quint64 time, bool toldARepeat) {
            // The last argument sets whether the event is marked as an auto-repeat.
            QKeyEvent event(type, Qt::Key_Return, Qt::NoModifier, 36, 0, 0, QString(), toldARepeat);
            event.setTimestamp(time);
            QWidget* const focus = QApplication::focusWidget();
            // Sent to the focused button when there is one, as a real key press would be.
            QApplication::sendEvent(focus ? focus : box, &event);
        };
        // Each step sends a release and a press with one time stamp. Only the even steps are
        // marked as repeats, so the odd ones look like new presses.
        for (quint64 time = 1; time <= 6; ++time) {
            send(QEvent::KeyRelease, time, time % 2 == 0);
            send(QEvent::KeyPress, time, time % 2 == 0);
        }
        send(QEvent::KeyRelease, 7, false);
        // Checked after the release at 7 and before any new press.
        stayed = box->isVisible();
        send(QEvent::KeyPress, 8, false);
        answered = !box->isVisible();
        // Closes the box anyway, so showError returns and the test can end.
        if (!answered)
            box->button(QMessageBox::Ok)->click();
    });
    showError("Cannot open the file: /run/a.txt.");
    EXPECT_TRUE(stayed);
    EXPECT_TRUE(answered);
}

TEST(Dialogs, OnTheWayOutAMessageIsNotShownAndGetsTheAnswerOfItsCloseButton)
{
    // This holds for the whole program, so it must be reset afterwards.
    setTerminating(true);
    bool shown = false;
    QTimer::singleShot(0, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            shown = true;
            box->button(QMessageBox::Yes)->click();
        }
    });
    const DialogButton answer = askYesNoCancel("Save the changes?");
    setTerminating(false);
    // Runs the pending timer now, while shown still exists. The box never came, so the timer
    // clicks nothing.
    QCoreApplication::processEvents();
    EXPECT_FALSE(shown);
    // Cancel is the close button's answer for a Yes, No and Cancel question.
    EXPECT_EQ(answer, DialogButton::Cancel);
}
