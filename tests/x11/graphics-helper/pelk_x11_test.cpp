#include "common/imageeditors.h"
#include "platform/messaging/messaging.h"
#include "tests/support/applicationstree.h"
#include "tests/support/privateruntimefolder.h"
#include "tests/x11/support/screenshot.h"
#include "tests/x11/support/xserver.h"

#include <QImage>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

using x11test::Program;
using x11test::XServer;
using x11test::waitUntil;

// The real pelk from a throwaway portable folder (its settings file lies beside it),
// on an X server of the test's own, over a desktop of the test's own.
class PelkOnScreen : public PrivateRuntimeFolder {
protected:
    void SetUp() override
    {
        PrivateRuntimeFolder::SetUp();
        ASSERT_TRUE(server_.running() && tree_.isValid() && folder_.isValid());
        environment_.enter(tree_);
        ASSERT_TRUE(QFile::copy(QStringLiteral(PELK_PATH), folder_.filePath("pelk")));
    }
    void TearDown() override
    {
        pelk_.reset();
        PrivateRuntimeFolder::TearDown();
    }

    void writeToolbar(const QByteArray& section) const
    {
        writeTestFile(folder_.filePath("Vostrel.ini"), "[ImageEditors]\r\n" + section);
    }

    // The window once its caption reads so.
    std::optional<QString> windowNamed(const QString& caption) const
    {
        std::optional<QString> found;
        waitUntil([&] {
            const std::optional<QString> ids =
                server_.run("xdotool", {"search", "--onlyvisible", "--name", '^' + caption + '$'});
            if (ids && !ids->trimmed().isEmpty())
                found = ids->trimmed().section(u'\n', 0, 0);
            return found.has_value();
        });
        return found;
    }

    // Where the window shows the grey of a caption that stands for a program on the
    // toolbar; nothing when no picture of the window could be taken.
    std::optional<QList<QPoint>> greyPoints(const QString& window) const
    {
        const std::optional<QImage> shot = x11test::screenshot(server_, window);
        if (!shot)
            return std::nullopt;
        QList<QPoint> points;
        for (int y = 0; y < shot->height(); ++y) {
            for (int x = 0; x < shot->width(); ++x) {
                if (shot->pixel(x, y) == qRgb(128, 128, 128))
                    points.append({x, y});
            }
        }
        return points;
    }

    int greyPixels(const QString& window) const
    {
        const std::optional<QList<QPoint>> points = greyPoints(window);
        return points ? int(points->size()) : -1;
    }

    // Starts pelk and waits until it shows how many programs it found.
    std::optional<QString> startPelk(int programsFound)
    {
        pelk_ = std::make_unique<Program>(server_, folder_.filePath("pelk"), QStringList());
        if (!pelk_->started())
            return std::nullopt;
        return windowNamed(QStringLiteral("Vostrel has found %1 known Graphics Programs on your system")
                               .arg(programsFound));
    }

    std::optional<qint64> notify() const
    {
        const platform::WindowEndpoint window = platform::findWindow(
            ImageEditors::HelperWindowClass, {}, platform::PartnerScope::of(folder_.path(), server_.display()));
        return platform::sendMessage(
            window, {ImageEditors::WM_IMAGEEDITORSCHANGED, ImageEditors::NoticeParameter, ImageEditors::NoticeParameter, {}},
            5000);
    }

    XServer server_;
    ApplicationsTree tree_;
    QTemporaryDir folder_;
    ApplicationsTreeEnvironment environment_;
    std::unique_ptr<Program> pelk_;
};

TEST_F(PelkOnScreen, CountsTheProgramsFoundAndGreysThoseOnTheToolbarAgainOnEachNotice)
{
    const QString gimp = tree_.addProgram("gimp");
    const QString gimp210 = tree_.addProgram("gimp-2.10");
    ApplicationsTree::addFile(tree_.sharedFolder(), "gimp.desktop",
                              ApplicationsTree::entryText("GNU Image Manipulation Program", "gimp %U"));
    ApplicationsTree::addFile(tree_.userFolder(), "photoeditor.desktop",
                              ApplicationsTree::entryText("Photo Editor", gimp210 + " --photo"));
    ApplicationsTree::addFile(tree_.userFolder(), "notes.desktop", ApplicationsTree::entryText("Notes", "gimp"));
    const QByteArray onToolbar = "Count=1\r\n0=gimp|" + gimp.toUtf8() + "\r\n";
    writeToolbar(onToolbar);

    const std::optional<QString> window = startPelk(2);
    ASSERT_TRUE(window) << pelk_->output().constData();

    int grey = 0;
    ASSERT_TRUE(waitUntil([&] { return (grey = greyPixels(*window)) > 20; })) << grey;

    // The browser's toolbar now holds another program whose path merely begins with
    // that of the listed one (and is part of the other's): no caption stays grey.
    writeToolbar("Count=1\r\n0=gimp-2|" + gimp.toUtf8() + "-2\r\n");
    EXPECT_EQ(notify(), ImageEditors::NoticeAnswer);
    int normal = 0;
    EXPECT_TRUE(waitUntil([&] { return (normal = greyPixels(*window)) >= 0 && normal < grey - 20; }))
        << grey << " " << normal;

    writeToolbar(onToolbar);
    EXPECT_EQ(notify(), ImageEditors::NoticeAnswer);
    EXPECT_TRUE(waitUntil([&] { return greyPixels(*window) > normal + 20; }));
}

TEST_F(PelkOnScreen, DraggingAnIconHandsItsEntryOverForCopyOrLinkOnly)
{
    tree_.addProgram("xnview");
    const QString entry = ApplicationsTree::addFile(tree_.sharedFolder(), "xnview.desktop",
                                                    ApplicationsTree::entryText("XnView Multi Platform Image Viewer", "xnview %F"));
    writeToolbar("Count=1\r\n0=XnView|" + entry.toUtf8() + "\r\n");
    const QString report = folder_.filePath("dropped");
    Program target(server_, QStringLiteral(DROP_TARGET_PATH), {report});
    ASSERT_TRUE(target.started());
    ASSERT_TRUE(waitUntil([&] {
        const std::optional<QString> ids = server_.run("xdotool", {"search", "--onlyvisible", "--name", "^Drop Target$"});
        return ids && !ids->trimmed().isEmpty();
    }));
    const std::optional<QString> window = startPelk(1);
    ASSERT_TRUE(window) << pelk_->output().constData();

    // The grey caption shows where the icon's item is.
    std::optional<QList<QPoint>> caption;
    ASSERT_TRUE(waitUntil([&] { return (caption = greyPoints(*window)) && caption->size() > 5; }));
    const std::optional<QRect> placed = x11test::windowGeometry(server_, *window);
    ASSERT_TRUE(placed);
    const QPoint from = placed->topLeft() + caption->at(caption->size() / 2);
    const auto mouse = [&](const QStringList& arguments) {
        ASSERT_TRUE(server_.run("xdotool", arguments).has_value()) << qPrintable(arguments.join(u' '));
    };
    mouse({"mousemove", QString::number(from.x()), QString::number(from.y())});
    mouse({"mousedown", "1"});
    const QPoint over(140, 120);
    for (int step = 1; step <= 10; ++step) {
        const QPoint at = from + (over - from) * step / 10;
        mouse({"mousemove", QString::number(at.x()), QString::number(at.y())});
    }
    // The drag starts once the helper has seen the first moves: the pointer moves on
    // over the target until the drag has entered it.
    int nudge = 0;
    ASSERT_TRUE(waitUntil([&] {
        ++nudge;
        mouse({"mousemove", QString::number(over.x() + nudge % 2), QString::number(over.y())});
        return QFile::exists(report + ".entered");
    }));
    mouse({"mouseup", "1"});

    ASSERT_TRUE(waitUntil([&] { return QFile::exists(report); }));
    const QList<QByteArray> lines = readTestFile(report).split('\n');
    ASSERT_GE(lines.size(), 2);
    EXPECT_EQ(lines.at(0).toInt(), int(Qt::CopyAction | Qt::LinkAction));
    EXPECT_EQ(QUrl(QString::fromUtf8(lines.at(1))).toLocalFile(), entry);
}

}  // namespace
