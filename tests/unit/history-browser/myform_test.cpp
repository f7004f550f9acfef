/*
 * Checks when TMyForm raises OnAfterShow. It comes once per real change of visibility, from a
 * show, a hide or a close, and only after the events already queued at that moment, so the handler
 * sees the window in its new state.
 */
#include "history-browser/myform.h"

#include <QCoreApplication>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Runs when the event loop gets to it, as any event queued before a show would.
void queue(QObject* context, QStringList& log, const QString& entry)
{
    // A queued call, posted like any event and run in turn by the event loop.
    QMetaObject::invokeMethod(context, [&log, entry] { log.append(entry); }, Qt::QueuedConnection);
}

TEST(AfterShow, ComesOnceForEachShowAndHideAfterTheEventsQueuedBeforeIt)
{
    TMyForm form;
    QStringList log;
    QObject::connect(&form, &TMyForm::OnAfterShow, [&](TMyForm* sender) {
        EXPECT_EQ(sender, &form);
        log.append(form.isVisible() ? "after show" : "after hide");
    });

    // The log shows the notice arriving after this entry and after the synchronous "shown".
    queue(&form, log, "queued before the show");
    form.show();
    log.append("shown");
    form.show();  // no change: no notice
    QTest::qWait(50);
    queue(&form, log, "queued before the hide");
    form.hide();
    form.hide();
    QTest::qWait(50);
    EXPECT_EQ(log, (QStringList{"shown", "queued before the show", "after show", "queued before the hide",
                                "after hide"}));
}

TEST(AfterShow, ComesForAClose)
{
    TMyForm form;
    int notices = 0;
    QObject::connect(&form, &TMyForm::OnAfterShow, [&] { ++notices; });
    form.show();
    form.close();
    QTest::qWait(50);
    // The show and the close give one notice each.
    EXPECT_EQ(notices, 2);
}

}  // namespace
