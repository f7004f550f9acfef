// Runs GoogleTest inside a QApplication, so tests can use widgets, timers and the
// event loop. Unit tests run on the offscreen platform unless told otherwise.
#include <QApplication>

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
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
