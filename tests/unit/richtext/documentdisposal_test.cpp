/*
 * Tests richtext::disposeOfDocument, which takes a QTextDocument and has it freed later, and
 * waitForDisposals, after which the disposals handed over so far have run. Each document's
 * destroyed signal uses a direct connection, so the lambda runs on the thread doing the freeing
 * and records the order and the thread. While platform::setTerminating(true) holds, a document
 * handed over is not freed at all.
 */
#include "richtext/documentdisposal.h"

#include "platform/app/terminating.h"

#include <QTextDocument>
#include <QThread>

#include <gtest/gtest.h>

#include <mutex>
#include <vector>

namespace {

TEST(DocumentDisposal, DocumentsGivenUpAreFreedInTurnAwayFromTheWindowsThread)
{
    std::mutex mutex;
    std::vector<int> freed;
    std::vector<QThread*> threads;
    for (int number = 0; number < 3; ++number) {
        auto* document = new QTextDocument;
        document->setPlainText(QString(10000, u'x'));
        QObject::connect(document, &QObject::destroyed, document,
                         [&, number] {
                             std::lock_guard lock(mutex);
                             freed.push_back(number);
                             threads.push_back(QThread::currentThread());
                         },
                         Qt::DirectConnection);
        richtext::disposeOfDocument(document);
    }
    richtext::waitForDisposals();
    EXPECT_EQ(freed, (std::vector<int>{0, 1, 2}));
    for (QThread* thread : threads) {
        EXPECT_NE(thread, QThread::currentThread());
        // Every document is freed on the same thread, and none on the test's thread.
        EXPECT_EQ(thread, threads.front()) << "one thread frees them all";
    }
}

TEST(DocumentDisposal, OnTheWayOutDocumentsGivenUpAreLeftToTheSystem)
{
    bool freed = false;
    auto* document = new QTextDocument;
    QObject::connect(document, &QObject::destroyed, document, [&freed] { freed = true; }, Qt::DirectConnection);
    platform::setTerminating(true);
    richtext::disposeOfDocument(document, richtext::Document());
    richtext::waitForDisposals();
    // The flag is reset, so later tests in the same process free documents again.
    platform::setTerminating(false);
    EXPECT_FALSE(freed) << "the program's end waits for no freeing";
}

}  // namespace
