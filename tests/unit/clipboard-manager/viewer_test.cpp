// The viewer window's options, driven in-process on the offscreen platform.
#include "common/links.h"
#include "clipboard-manager/vostrelmain.h"
#include "widgets/filelistview.h"

#include "platform/ini/inifile.h"
#include "tests/support/clipboardcontents.h"
#include "tests/unit/clipboard-manager/vostreltest.h"

#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>

#include <QTest>

#include <gtest/gtest.h>

namespace {

struct LinkCase {
    const char* tag;
    const char* opened;  // nullptr: not opened
};

// gtest finds this overload by argument-dependent lookup and uses it to name each parameter, so a
// failing case is reported by its input text alone rather than by the raw bytes of the struct.
void PrintTo(const LinkCase& c, std::ostream* out)
{
    *out << c.tag;
}

class LinkTargetTest : public ::testing::TestWithParam<LinkCase> {};

TEST_P(LinkTargetTest, OnlyWebAndMailAddressesOpen)
{
    // When no target is produced, value_or(QUrl()) turns the result into an empty string, so the
    // comparison fails instead of reading an empty result.
    const auto target = OpenableLinkTarget(QString::fromUtf8(GetParam().tag));
    if (GetParam().opened)
        EXPECT_EQ(target.value_or(QUrl()).toString(), QString::fromUtf8(GetParam().opened));
    else
        EXPECT_FALSE(target.has_value()) << target->toString().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Tags, LinkTargetTest,
    ::testing::Values(LinkCase{"http://example.com/a?b=c", "http://example.com/a?b=c"},
                      LinkCase{"HTTPS://example.com/", "https://example.com/"},
                      LinkCase{"ftp://files.example.com/x", "ftp://files.example.com/x"},
                      LinkCase{"mailto:someone@example.com", "mailto:someone@example.com"},
                      LinkCase{"www.example.com", "http://www.example.com"},
                      LinkCase{"ftp.example.com", "ftp://ftp.example.com"},
                      LinkCase{"file:///etc/passwd", nullptr}, LinkCase{"/usr/bin/xterm", nullptr},
                      LinkCase{"javascript:alert(1)", nullptr}, LinkCase{"smb://server/share", nullptr},
                      LinkCase{"", nullptr}));

class Viewer : public VostrelTest {
protected:
    // The settings file must be rewritten before VostrelTest::start builds the window, because the
    // tests check the options' effects right after start.
    void start(const QByteArray& options)
    {
        // This replaces the file written in SetUp: the usual keys come first, followed by these
        // options.
        writeSettings(options);
        VostrelTest::start();
    }

    QString settings() const { return folder.filePath("Vostrel.ini"); }
    // Returns nullptr for an unknown name, and the tests call through it unchecked, so a renamed
    // action crashes the test rather than failing it.
    QAction* item(const char* name) const { return form->findChild<QAction*>(name); }
    QString option(const char* key) const
    {
        // This reads the file on disk, so a test sees only what the window has written. The
        // "<missing>" default makes an unwritten key fail against "0" or "1" instead of reading as
        // empty.
        return platform::IniFile(settings()).readString("Options", key, "<missing>");
    }

};

// Where a label draws anything but its background.
QRect inkOf(QLabel& label)
{
    const QImage image = label.grab().toImage();
    // The top-left pixel is taken as the background, so the label must leave that corner blank.
    const QRgb background = image.pixel(0, 0);
    QRect ink;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Each differing pixel widens the bounding rectangle; uniting with an empty QRect
            // yields the other rectangle. For example, ink at (3,2) and (5,7) gives
            // QRect(3,2,3,6).
            if (image.pixel(x, y) != background)
                ink |= QRect(x, y, 1, 1);
        }
    }
    // This is an empty rectangle when the label draws nothing but background.
    return ink;
}

TEST_F(Viewer, TheClipTypeLetterIsDrawnWhole)
{
    start("");
    form->show();
    auto* letter = form->findChild<QLabel*>("lblClipboardViewType");
    ASSERT_TRUE(letter);
    // As designed, and as a desktop with larger fonts gives it.
    for (const int points : {8, 12}) {
        QFont font = letter->font();
        font.setPointSize(points);
        letter->setFont(font);
        // Nudging the window one pixel wider makes its layout run again with the new font size.
        form->resize(form->size() + QSize(1, 0));
        for (const char* shown : {"T", "R", "P", "F"}) {
            letter->setText(shown);
            // The same letter with room to spare below it.
            QLabel roomy(shown);
            roomy.setFont(letter->font());
            roomy.setAlignment(letter->alignment());
            roomy.setPalette(letter->palette());
            // The same width keeps the horizontal placement identical. The 100 px height means any
            // clipping at the bottom of the real label shows up as a smaller ink rectangle.
            roomy.resize(letter->width(), 100);
            EXPECT_EQ(inkOf(*letter), inkOf(roomy)) << points << " points: " << shown;
        }
        // QRect::topRight is x + width - 1, so this pins the label's right edge to the window's
        // right edge at the top.
        EXPECT_EQ(letter->geometry().topRight(), QPoint(form->width() - 1, 0));
    }
}

TEST_F(Viewer, TransparencyItemsFollowTheTwoOptions)
{
    struct Row {
        const char* options;
        bool stepping;
        double opacity;
    };
    // Opacities are written in units of 1/255. The 0.01 tolerance is about 2.5 of those units. The
    // stepping items are enabled exactly when UseAlphaBlendTransparency is 1.
    for (const Row& row : {Row{"TransparentWindow=0\nUseAlphaBlendTransparency=1\n", true, 1.0},
                           Row{"TransparentWindow=0\nUseAlphaBlendTransparency=0\n", false, 1.0},
                           Row{"TransparentWindow=1\nUseAlphaBlendTransparency=1\nAlphaBlendValue=300\n", true, 44 / 255.0},
                           Row{"TransparentWindow=1\nUseAlphaBlendTransparency=0\n", false, 180 / 255.0}}) {
        // Assigning a new window to the unique_ptr destroys the window built for the previous row.
        start(row.options);
        EXPECT_EQ(item("mIncTransparency")->isEnabled(), row.stepping) << row.options;
        EXPECT_EQ(item("mDecTransparency")->isEnabled(), row.stepping) << row.options;
        EXPECT_NEAR(form->windowOpacity(), row.opacity, 0.01) << row.options;
    }
}

TEST_F(Viewer, StepsSwitchTransparencyOnAndStoreTheValue)
{
    // Starting 5 away from 0 lets a single step be checked as landing on 0.
    start("TransparentWindow=0\nAlphaBlendValue=5\n");
    item("mIncTransparency")->trigger();
    EXPECT_EQ(option("AlphaBlendValue"), "0");
    EXPECT_EQ(option("TransparentWindow"), "1");
    // The step also switches TransparentWindow on and checks its menu item.
    EXPECT_TRUE(item("mTransparentWindow")->isChecked());

    // The first window is destroyed before the settings file is rewritten for the second start.
    form.reset();
    start("TransparentWindow=1\nAlphaBlendValue=250\n");
    item("mDecTransparency")->trigger();
    EXPECT_EQ(option("AlphaBlendValue"), "255");
    // An AlphaBlendValue of 255 leaves the window opaque even with TransparentWindow on.
    EXPECT_NEAR(form->windowOpacity(), 1.0, 0.01);
}

TEST_F(Viewer, FilesViewStyleMarks)
{
    // An unknown stored style falls back to the thumbnails mark.
    start("FilesViewStyle=nonsense\n");
    EXPECT_TRUE(item("mvsThumbnails")->isChecked());
    EXPECT_FALSE(item("mvsList")->isChecked());
    item("mvsReport")->trigger();
    EXPECT_TRUE(item("mvsReport")->isChecked());
    EXPECT_FALSE(item("mvsThumbnails")->isChecked());
    // The marks are exclusive, and the chosen style is stored by its "vs" name.
    EXPECT_EQ(option("FilesViewStyle"), "vsReport");
    form.reset();
    start("FilesViewStyle=vsList\n");
    EXPECT_TRUE(item("mvsList")->isChecked());
    EXPECT_FALSE(item("mvsThumbnails")->isChecked());
}

TEST_F(Viewer, OptionItemsWriteTheirKeys)
{
    start("");
    for (const auto& [name, key] : {std::pair{"mAlwasyontop", "AlwaysOnTop"}, std::pair{"mScaledownpicture", "ScaleDownPicture"},
                                    std::pair{"mBalloonHint", "FeedbackBalloonHint"},
                                    std::pair{"mStartHBWithVostrel", "StartHBAutomWithVostrel"},
                                    std::pair{"mSaveClipboardHistoryForText", "SaveClipboardHistoryForText"},
                                    std::pair{"mSaveClipboardHistoryForImages", "SaveClipboardHistoryForImages"},
                                    std::pair{"mSaveClipboardHistoryForFiles", "SaveClipboardHistoryForFiles"},
                                    std::pair{"mTransparentWindow", "TransparentWindow"},
                                    std::pair{"mUseAlphaBlend", "UseAlphaBlendTransparency"},
                                    std::pair{"mFrame", "ShowVostrelFrame"}}) {
        // Two triggers flip the option and then restore it, so each pass leaves the file as it
        // found it for the next pair.
        const bool was = item(name)->isChecked();
        item(name)->trigger();
        EXPECT_EQ(option(key), was ? "0" : "1") << name;
        item(name)->trigger();
        EXPECT_EQ(option(key), was ? "1" : "0") << name;
    }
}

TEST_F(Viewer, APictureTooLargeShowsTheNotFitSignOnlyWithoutScaling)
{
    start("ScaleDownPicture=0\n");
    form->resize(420, 320);
    // copy advances the fake clock by 1500 before delivering the change. An 800×600 picture cannot
    // fit a 420×320 window.
    copy(image(picture(800, 600, qRgb(255, 0, 0))));
    QLabel* sign = form->findChild<QLabel*>("imgNotFit");
    // A picture of this size is prepared beside the window.
    EXPECT_TRUE(QTest::qWaitFor([&] { return sign->isVisibleTo(form.get()); }, 5000));
    item("mScaledownpicture")->trigger();
    // Switching scaling on hides the sign at once, with no wait.
    EXPECT_FALSE(sign->isVisibleTo(form.get()));
}

TEST_F(Viewer, TheCoverFollowsTheFileListWhenTheWindowIsSized)
{
    start("");
    form->show();
    QTemporaryDir listed;
    copy(files({listed.path()}));
    QWidget* list = form->findChild<QWidget*>("JamFileList");
    QWidget* cover = form->findChild<QWidget*>("imgCover");
    ASSERT_TRUE(list && cover);
    form->resize(700, 500);
    // The queued resize events must be delivered before the cover's geometry is read.
    QCoreApplication::processEvents();
    EXPECT_EQ(cover->parentWidget(), list);
    // The cover becomes a child of the list and covers the list's whole area.
    EXPECT_EQ(cover->geometry(), list->rect());
}

// The folder member outlives every window a test builds, so the copied path stays valid across a
// loop's rows.
class FilesView : public Viewer {
protected:
    // Starts with the stored style and shows a file list.
    FileListView* showList(const char* style)
    {
        start(QByteArray("FilesViewStyle=") + style + "\n");
        form->show();
        copy(files({listed.path()}));
        return form->findChild<FileListView*>("JamFileList");
    }

    struct Looks {
        FileListView::Style style;
        bool extraLarge;
        bool thumbnails;
    };
    // A tuple lets EXPECT_EQ compare all three looks at once and print them on a mismatch.
    static std::tuple<FileListView::Style, bool, bool> looksOf(const FileListView* list)
    {
        return {list->viewStyle(), list->extraLargeIcons(), list->thumbnails()};
    }

    QTemporaryDir listed;
};

TEST_F(FilesView, EachStoredStyleGivesItsLooks)
{
    const struct {
        const char* stored;
        Looks looks;
    } cases[] = {
        {"vsList", {FileListView::Style::List, false, false}},
        {"vsIcon", {FileListView::Style::Icon, false, false}},
        {"vsThumbnails", {FileListView::Style::Icon, true, true}},
        {"vsReport", {FileListView::Style::Report, false, false}},
        {"nonsense", {FileListView::Style::Icon, true, true}},
    };
    for (const auto& row : cases) {
        FileListView* list = showList(row.stored);
        ASSERT_TRUE(list) << row.stored;
        EXPECT_EQ(looksOf(list), std::tuple(row.looks.style, row.looks.extraLarge, row.looks.thumbnails)) << row.stored;
        form.reset();
    }
}

TEST_F(FilesView, StyleCommandsChangeOnlyTheirPartOfTheShownList)
{
    const struct {
        const char* shown;
        const char* command;
        Looks after;
    } cases[] = {
        // Icons sets the icon style and leaves extra-large icons and thumbnails as they were.
        {"vsThumbnails", "mvsIcons", {FileListView::Style::Icon, true, true}},
        {"vsReport", "mvsIcons", {FileListView::Style::Icon, false, false}},
        // Thumbnails switches thumbnails on and leaves the style as it was.
        {"vsList", "mvsThumbnails", {FileListView::Style::List, false, true}},
        {"vsIcon", "mvsThumbnails", {FileListView::Style::Icon, false, true}},
        {"vsThumbnails", "mvsList", {FileListView::Style::List, true, true}},
        {"vsIcon", "mvsReport", {FileListView::Style::Report, false, false}},
    };
    for (const auto& row : cases) {
        FileListView* list = showList(row.shown);
        ASSERT_TRUE(list) << row.shown;
        // Each command is triggered once on a list already shown in the stored style.
        item(row.command)->trigger();
        EXPECT_EQ(looksOf(list), std::tuple(row.after.style, row.after.extraLarge, row.after.thumbnails))
            << row.shown << " then " << row.command;
        form.reset();
    }
}

TEST_F(Viewer, InReportStyleTheWholeRowMustFit)
{
    QTemporaryDir listed;
    const QString file = listed.filePath("a.txt");
    // Opening the file WriteOnly creates it empty. The temporary QFile closes it at the end of the
    // statement.
    QFile(file).open(QIODevice::WriteOnly);
    // The name column alone fits the narrow window; size, type and date do not.
    for (const auto& [width, fits] : {std::pair{160, false}, std::pair{1200, true}}) {
        start("FilesViewStyle=vsReport\n");
        form->resize(width, 200);
        form->show();
        copy(files({file}));
        ASSERT_TRUE(form->findChild<QWidget*>("JamFileList"));
        // The not-fit sign must be visible exactly when the row does not fit the width.
        EXPECT_EQ(form->findChild<QLabel*>("imgNotFit")->isVisibleTo(form.get()), !fits) << width;
        form.reset();
    }
}

TEST_F(Viewer, ContentStaysTenPixelsInsideWithAndWithoutTheFrame)
{
    for (const char* frame : {"ShowVostrelFrame=1\n", "ShowVostrelFrame=0\n"}) {
        start(frame);
        form->resize(300, 200);
        form->show();
        QWidget* picture = form->findChild<QWidget*>("imgImage");
        // The content keeps a 10 px margin on every side: 300 - 2×10 = 280 wide and 200 - 2×10 =
        // 180 high, whether or not the frame is shown.
        EXPECT_EQ(picture->geometry(), QRect(10, 10, 280, 180)) << frame;
        form.reset();
    }
}

}  // namespace
