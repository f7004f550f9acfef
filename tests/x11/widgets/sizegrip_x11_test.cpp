/*
 * Drives the grip_window program on a fresh Xvfb with no window manager and checks, through
 * xdotool and xwininfo, that dragging its size grip resizes the window. The fixture gives each
 * test its own server and report folder: start launches the window and polls until xwininfo finds
 * it viewable, drag sends a press, a move and a release, and windowWasPressed tells whether the
 * window logged a press to its report file. The tests cover a left-to-right drag, a right-to-left
 * drag from the bottom-left corner and a press beside the grip.
 */
#include "tests/x11/support/xserver.h"

#include <QFile>
#include <QRect>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

using x11test::Program;
using x11test::XServer;
using x11test::waitUntil;

// xwininfo -name finds the window by this title, so it must match the one grip_window sets.
const QString windowTitle = QStringLiteral("Grip Test Window");

// The window's place and size on the screen as the X server reports them (no window
// manager runs, so there is no frame around it); null when it is not there.
QRect windowGeometry(const XServer& server)
{
    const std::optional<QString> info = server.run(QStringLiteral("xwininfo"), {QStringLiteral("-name"), windowTitle});
    // A window that exists but is not mapped yet counts as absent, so start keeps polling.
    if (!info || !info->contains(u"IsViewable"))
        return {};
    const auto value = [&](const QString& label) {
        // A label missing from the report gives an empty capture, which toInt turns into 0.
        return QRegularExpression(label + QStringLiteral(":\\s+(-?\\d+)")).match(*info).captured(1).toInt();
    };
    return QRect(value(QStringLiteral("Absolute upper-left X")), value(QStringLiteral("Absolute upper-left Y")),
                 value(QStringLiteral("Width")), value(QStringLiteral("Height")));
}

class SizeGripOnScreen : public ::testing::Test {
protected:
    // Starts the window and waits until it shows.
    QRect start(const QStringList& arguments = {})
    {
        // The report file path always comes first, followed by any extra arguments such as "rtl".
        window_ = std::make_unique<Program>(server_, QStringLiteral(GRIP_WINDOW), QStringList{reportFile()} + arguments);
        QRect shown;
        // waitUntil's result is not checked; on time-out the rectangle stays null, which the
        // tests' ASSERT_EQ then rejects.
        waitUntil([&] { return (shown = windowGeometry(server_)).isValid(); });
        return shown;
    }

    // Presses the left button at one point of the screen, moves to another, releases.
    void drag(const QPoint& from, const QPoint& to)
    {
        const auto xdotool = [&](const QStringList& arguments) {
            // ASSERT_TRUE inside the lambda returns only from the lambda, so the later xdotool
            // steps still run after one fails; the test is still marked failed.
            ASSERT_TRUE(server_.run(QStringLiteral("xdotool"), arguments).has_value()) << qPrintable(arguments.join(u' '));
        };
        xdotool({QStringLiteral("mousemove"), QString::number(from.x()), QString::number(from.y())});
        xdotool({QStringLiteral("mousedown"), QStringLiteral("1")});
        xdotool({QStringLiteral("mousemove"), QString::number(to.x()), QString::number(to.y())});
        xdotool({QStringLiteral("mouseup"), QStringLiteral("1")});
    }

    QString reportFile() const { return reports_.filePath(QStringLiteral("presses")); }
    // The window creates the file only when its first press arrives, so the file's existence means
    // a press reached the window.
    bool windowWasPressed() const { return QFile::exists(reportFile()); }

    // Members are destroyed in reverse order, so window_ stops its program before the server it
    // runs on is shut down.
    XServer server_;
    QTemporaryDir reports_;
    std::unique_ptr<Program> window_;
};

TEST_F(SizeGripOnScreen, DraggingTheGripSizesABorderlessWindowWithoutAWindowManager)
{
    ASSERT_TRUE(server_.running());
    const QRect shown = start();
    ASSERT_EQ(shown, QRect(100, 100, 200, 100));
    // The press lands 3 pixels inside the bottom-right corner of the 200 x 100 window; moving by
    // (100, 50) should give 300 x 150 at the same top-left.
    drag(shown.topLeft() + QPoint(197, 97), shown.topLeft() + QPoint(297, 147));
    EXPECT_TRUE(waitUntil([&] { return windowGeometry(server_) == QRect(100, 100, 300, 150); }));
    EXPECT_FALSE(windowWasPressed());
}

TEST_F(SizeGripOnScreen, ARightToLeftWindowIsSizedFromItsBottomLeftCorner)
{
    ASSERT_TRUE(server_.running());
    const QRect shown = start({QStringLiteral("rtl")});
    ASSERT_EQ(shown, QRect(100, 100, 200, 100));
    // Laid out right to left, the grip sits at the bottom-left: moving by (-60, 30) shifts the
    // left edge from 100 to 40, so the width grows to 260 and the height to 130.
    drag(shown.topLeft() + QPoint(2, 97), shown.topLeft() + QPoint(-58, 127));
    EXPECT_TRUE(waitUntil([&] { return windowGeometry(server_) == QRect(40, 100, 260, 130); }));
}

TEST_F(SizeGripOnScreen, APressBesideTheGripIsTheWindowsOwn)
{
    ASSERT_TRUE(server_.running());
    const QRect shown = start();
    // A press at x = 150 on the bottom row is outside the grip, so the window itself receives it
    // and its geometry must not change.
    drag(shown.topLeft() + QPoint(150, 97), shown.topLeft() + QPoint(250, 147));
    EXPECT_TRUE(waitUntil([&] { return windowWasPressed(); }));
    EXPECT_EQ(windowGeometry(server_), shown);
}

}  // namespace
