#include "platform/codepage/codepage.h"

#include <gtest/gtest.h>

TEST(CodePage, ValidUtf8IsUtf8AndAnythingElseWindows1252)
{
    EXPECT_EQ(platform::decodeAnsi("gr\xC3\xBC\xC3\x9F"), QString::fromUtf8("gr\xC3\xBC\xC3\x9F"));
    EXPECT_EQ(platform::decodeAnsi("\x80 caf\xE9 \x93q\x94"), QString::fromUtf8("\xE2\x82\xAC caf\xC3\xA9 \xE2\x80\x9Cq\xE2\x80\x9D"));
    EXPECT_EQ(platform::decodeAnsi("\xC3"), QString::fromUtf8("\xC3\x83"));  // truncated sequence
    EXPECT_FALSE(platform::isValidUtf8("\xED\xA0\x80"));                    // encoded surrogate
    EXPECT_EQ(platform::encodeAnsi(QString::fromUtf8("\xC3\xA4")), QByteArray("\xC3\xA4"));
}
