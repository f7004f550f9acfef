#pragma once

#include <QByteArray>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// Every test gets a runtime folder of its own, so the private folders, endpoints
// and instances of other tests (and of a desktop session) are never seen; programs
// the test starts inherit it.
class PrivateRuntimeFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved_ = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", runtime_.path().toLocal8Bit());
    }
    void TearDown() override { qputenv("XDG_RUNTIME_DIR", saved_); }

    QTemporaryDir runtime_;
    QByteArray saved_;
};
