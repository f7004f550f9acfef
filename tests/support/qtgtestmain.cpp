// Runs GoogleTest inside a QApplication, so tests can use widgets, timers and the
// event loop. Unit tests run on the offscreen platform unless told otherwise. A test
// program ends as the programs do: what the tests left to threads beside ends before
// the application object does.
#include "richtext/documentdisposal.h"

#include <QApplication>
#include <QThreadPool>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("VOSTREL_BIN"))
        qputenv("VOSTREL_BIN", VOSTREL_TEST_BIN);
    if (qEnvironmentVariableIsEmpty("VOSTREL_FIXTURES"))
        qputenv("VOSTREL_FIXTURES", VOSTREL_TEST_FIXTURES);
    QApplication application(argc, argv);
    const richtext::DisposalsEndBeforeTheApplication disposals;
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    QThreadPool::globalInstance()->waitForDone();
    return result;
}
