/*
 * Runs window messaging against a second process, the messaging peer. It registers an endpoint
 * under a class and caption, reports each message it receives as a line and answers wParam plus
 * lParam. Each test starts the peer through startPeerWindow, looks it up with findWindow, sends
 * with sendMessage, then compares the answer and the peer's report. The cases cover lookup rules,
 * the display and program folder that limit which windows count as partners, timeouts, refused and
 * foreign input, and the clean-up of endpoints whose program ended.
 */
#include "platform/messaging/messageframe.h"
#include "platform/messaging/messaging.h"
#include "tests/unit/messaging/messagingpeer.h"
#include "tests/unit/messaging/messagingtestsupport.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocalSocket>
#include <QtEndian>

#include <gtest/gtest.h>

namespace {

using messagingtest::Peer;
using platform::WindowMessage;

const QString orbekClass = QStringLiteral("TformOrbek");
const QString orbekCaption = QStringLiteral("Vostrel History Browser");

class Messaging : public PrivateRuntimeFolder {
protected:
    // A peer window of the history browser's class and caption, found.
    platform::WindowEndpoint startPeerWindow()
    {
        // Waiting for the peer's "listening" line keeps findWindow from running before the peer's
        // endpoint exists; any other first line gives a null endpoint.
        peer_ = std::make_unique<Peer>(QStringList{QStringLiteral("endpoint"), orbekClass, orbekCaption});
        if (peer_->nextLine() != u"listening")
            return {};
        return platform::findWindow(orbekClass, orbekCaption);
    }

    QString reportOf(const WindowMessage& message) const
    {
        // Mirrors the peer's report line; trimmed because a message without data leaves a trailing
        // space after the empty hex.
        return QStringLiteral("message %1 %2 %3 %4")
            .arg(message.message)
            .arg(message.wParam)
            .arg(message.lParam)
            .arg(QString::fromLatin1(message.data.toHex()))
            .trimmed();
    }

    std::unique_ptr<Peer> peer_;
};

TEST_F(Messaging, RoundTripDeliversEveryFieldAndReturnsTheAnswer)
{
    const platform::WindowEndpoint window = startPeerWindow();
    ASSERT_FALSE(window.isNull());
    const WindowMessage message{platform::copyDataMessage, 5, 2001,
                                platform::copyDataFromText(QStringLiteral("ShowHistoryBrowser"))};
    // The peer answers wParam plus lParam: 5 + 2001 = 2006.
    EXPECT_EQ(platform::sendMessage(window, message, 5000), 2006);
    EXPECT_EQ(peer_->nextLine(), reportOf(message));
}

TEST_F(Messaging, FindWindowMatchesClassAndCaptionWithoutRegardToCase)
{
    ASSERT_FALSE(startPeerWindow().isNull());
    // An empty caption matches any caption, an empty class matches nothing, and a caption must
    // match in full.
    const struct {
        QString windowClass;
        QString caption;
        bool found;
    } lookups[] = {
        {orbekClass, orbekCaption, true},
        {orbekClass, QString(), true},  // any caption
        {QStringLiteral("TFORMORBEK"), QStringLiteral("vostrel history browser"), true},
        {orbekClass, QStringLiteral("Vostrel History"), false},
        {QStringLiteral("TformPelk"), QString(), false},
        {QString(), orbekCaption, false},
    };
    for (const auto& lookup : lookups) {
        SCOPED_TRACE(qPrintable(lookup.windowClass + u'/' + lookup.caption));
        EXPECT_EQ(!platform::findWindow(lookup.windowClass, lookup.caption).isNull(), lookup.found);
    }
}

TEST_F(Messaging, OnlyTheWindowsOfPartnersAreFound)
{
    const QByteArray savedDisplay = qgetenv("DISPLAY");
    // The peer is started while DISPLAY is :4711.0, and the lookup then runs under :4712.
    qputenv("DISPLAY", ":4711.0");
    const bool listening = !startPeerWindow().isNull();
    qputenv("DISPLAY", ":4712");
    EXPECT_TRUE(platform::findWindow(orbekClass, orbekCaption).isNull()) << "a window on another display";
    // DISPLAY is restored before the assertion, since a failing ASSERT returns at once and would
    // leave it changed.
    qputenv("DISPLAY", savedDisplay);
    ASSERT_TRUE(listening);

    const QString peerFolder = QFileInfo(QStringLiteral(MESSAGING_PEER)).path();
    QTemporaryDir elsewhere;
    const auto found = [&](const QString& folder) {
        // Scoped to display :4711, the peer started under :4711.0 is still found, but only when
        // the folder is the peer's program folder.
        return !platform::findWindow(orbekClass, orbekCaption, platform::PartnerScope::of(folder, ":4711")).isNull();
    };
    EXPECT_TRUE(found(peerFolder));
    EXPECT_FALSE(found(elsewhere.path())) << "a window of programs in another folder";
}

TEST_F(Messaging, AReceiverThatAnswersLateTimesOutAndStaysUsable)
{
    const platform::WindowEndpoint window = startPeerWindow();
    ASSERT_FALSE(window.isNull());
    QElapsedTimer clock;
    clock.start();
    // The peer sleeps wParam ms for slowMessage, so a 200 ms timeout has to give up well before
    // its 1500 ms answer; the next message must still get 40 + 2 = 42.
    EXPECT_EQ(platform::sendMessage(window, {slowMessage, 1500, 0, {}}, 200), std::nullopt);
    EXPECT_LT(clock.elapsed(), 1000);
    EXPECT_EQ(platform::sendMessage(window, {platform::userMessage, 40, 2, {}}, 10000), 42);
}

TEST_F(Messaging, AnOversizedMessageIsRefusedUnsent)
{
    const platform::WindowEndpoint window = startPeerWindow();
    ASSERT_FALSE(window.isNull());
    const WindowMessage oversized{platform::copyDataMessage, 0, 0, QByteArray(platform::maximumMessageSize, 'x')};
    // A copy-data message of maximumMessageSize bytes exceeds the limit once the header is added,
    // so it is refused. The peer's next report being of the following message shows that nothing
    // reached it.
    EXPECT_EQ(platform::sendMessage(window, oversized, 5000), std::nullopt);
    const WindowMessage next{platform::userMessage, 1, 1, {}};
    EXPECT_EQ(platform::sendMessage(window, next, 5000), 2);
    EXPECT_EQ(peer_->nextLine(), reportOf(next));
}

TEST_F(Messaging, StrangeBytesAreDroppedWithoutHarm)
{
    const platform::WindowEndpoint window = startPeerWindow();
    ASSERT_FALSE(window.isNull());
    QByteArray oversizedHeader = platform::messageframe::encode({platform::copyDataMessage, 0, 0, {}});
    // Declares a data size of 0x7FFFFFFF in the header field at offset 24, far over the limit.
    qToLittleEndian(quint32(0x7FFFFFFF), oversizedHeader.data() + 24);
    for (const QByteArray& bytes : {QByteArray("GET / HTTP/1.0\r\n\r\n"), oversizedHeader}) {
        QLocalSocket stranger;
        stranger.connectToServer(window.socketPath);
        ASSERT_TRUE(stranger.waitForConnected(2000));
        stranger.write(bytes);
        stranger.waitForBytesWritten(2000);
        // The endpoint must close each stranger's connection, either before this check or within 5
        // s.
        EXPECT_TRUE(stranger.state() == QLocalSocket::UnconnectedState || stranger.waitForDisconnected(5000));
    }
    const WindowMessage next{platform::userMessage, 1, 2, {}};
    // An answer of 1 + 2 = 3 shows that the endpoint still serves after both strangers.
    EXPECT_EQ(platform::sendMessage(window, next, 5000), 3);
    EXPECT_EQ(peer_->nextLine(), reportOf(next));
}

TEST_F(Messaging, AWindowOfAnEndedProgramIsGoneAndClearedAway)
{
    const platform::WindowEndpoint window = startPeerWindow();
    ASSERT_FALSE(window.isNull());
    peer_->crash();
    ASSERT_TRUE(QFileInfo::exists(window.socketPath));  // a crash leaves its socket behind
    // Sending to the dead socket fails, and the next lookup both misses the window and deletes its
    // leftover socket file.
    EXPECT_EQ(platform::sendMessage(window, {platform::userMessage, 1, 1, {}}, 5000), std::nullopt);
    EXPECT_TRUE(platform::findWindow(orbekClass, orbekCaption).isNull());
    EXPECT_FALSE(QFileInfo::exists(window.socketPath));
}

TEST_F(Messaging, AClosedWindowIsNoLongerFound)
{
    QString socketPath;
    {
        // An endpoint in this process, answering 0 to every message.
        platform::MessageEndpoint endpoint(orbekClass, orbekCaption, [](const WindowMessage&) { return qint64(0); });
        ASSERT_TRUE(endpoint.isListening());
        // Found without any help from the window's own thread, which is busy here.
        socketPath = platform::findWindow(orbekClass, QString()).socketPath;
        EXPECT_EQ(socketPath, endpoint.address().socketPath);
    }
    // Destroying the endpoint removes it from lookups and deletes its socket file.
    EXPECT_TRUE(platform::findWindow(orbekClass, QString()).isNull());
    EXPECT_FALSE(QFileInfo::exists(socketPath));
}

TEST_F(Messaging, NothingIsSentToNoWindow)
{
    // A default-constructed endpoint gets nothing sent and gives no answer.
    EXPECT_EQ(platform::sendMessage({}, {platform::userMessage, 0, 0, {}}, 1000), std::nullopt);
}

}  // namespace
