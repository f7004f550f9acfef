/*
 * Checks the fallback between UTF-8 and Windows-1252. Bytes decode as UTF-8 when they are valid
 * UTF-8, and otherwise as Windows-1252 as a whole. Encoding to Windows-1252 is either the exact
 * inverse or nothing. A file name's bytes are its UTF-8 form unless only its single-byte form
 * exists on disk.
 */
#include "platform/codepage/codepage.h"

#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <gtest/gtest.h>

TEST(CodePage, ValidUtf8IsUtf8AndAnythingElseWindows1252)
{
    EXPECT_EQ(platform::decodeAnsi("gr\xC3\xBC\xC3\x9F"), QString::fromUtf8("gr\xC3\xBC\xC3\x9F"));
    EXPECT_EQ(platform::decodeAnsi("\x80 caf\xE9 \x93q\x94"), QString::fromUtf8("\xE2\x82\xAC caf\xC3\xA9 \xE2\x80\x9Cq\xE2\x80\x9D"));
    // A lead byte with nothing after it is not valid UTF-8, so the byte decodes as Windows-1252.
    EXPECT_EQ(platform::decodeAnsi("\xC3"), QString::fromUtf8("\xC3\x83"));  // truncated sequence
    EXPECT_FALSE(platform::isValidUtf8("\xED\xA0\x80"));                    // encoded surrogate
    // encodeAnsi writes UTF-8.
    EXPECT_EQ(platform::encodeAnsi(QString::fromUtf8("\xC3\xA4")), QByteArray("\xC3\xA4"));
}

TEST(CodePage, Windows1252EncodingIsTheDecodingsInverse)
{
    EXPECT_EQ(platform::encodeWindows1252(QString::fromUtf8("caf\xC3\xA9 \xE2\x82\xAC\xE2\x80\x9C")), QByteArray("caf\xE9 \x80\x93"));
    // The byte values that Windows-1252 leaves unassigned round-trip as well.
    EXPECT_EQ(platform::encodeWindows1252(platform::decodeWindows1252("\x81\x8D\x8F\x90\x9D")), QByteArray("\x81\x8D\x8F\x90\x9D"));
    EXPECT_FALSE(platform::encodeWindows1252(QString::fromUtf8("\xE2\x82\xAC \xD0\x96")).has_value());
    // Byte 0x80 decodes to another character, so U+0080 has no byte.
    EXPECT_FALSE(platform::encodeWindows1252(QString(QChar(0x80))).has_value());
}

TEST(CodePage, AFileNameIsItsUtf8FormUnlessOnlyItsSingleByteFormIsOnTheDisk)
{
    QTemporaryDir folder;
    const QByteArray base = QFile::encodeName(folder.path());
    const QString path = folder.path() + QString::fromUtf8("/caf\xC3\xA9");
    EXPECT_EQ(platform::fileNameBytes(path), base + "/caf\xC3\xA9") << "nothing there";
    EXPECT_FALSE(platform::fileNameExists(path));
    ASSERT_EQ(::mkdir((base + "/caf\xE9").constData(), 0700), 0);
    EXPECT_EQ(platform::fileNameBytes(path), base + "/caf\xE9");
    EXPECT_TRUE(platform::fileNameExists(path));
    ASSERT_EQ(::mkdir((base + "/caf\xC3\xA9").constData(), 0700), 0);
    EXPECT_EQ(platform::fileNameBytes(path), base + "/caf\xC3\xA9") << "both there: the UTF-8 one";
    // A name with no Windows-1252 form has only its UTF-8 form.
    EXPECT_EQ(platform::fileNameBytes(folder.path() + QString::fromUtf8("/\xD0\x96")), base + "/\xD0\x96");
}
