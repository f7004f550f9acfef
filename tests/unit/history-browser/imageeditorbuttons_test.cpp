// The image-editor buttons on the picture page: made from the settings file and from
// drops, kept in the settings file, removed, enabled for one selected clip, the
// notice to the graphics helper, the drop panel and the list's pop-up menu.
#include "tests/support/applicationstree.h"
#include "tests/support/pngbytes.h"
#include "tests/unit/history-browser/browserfixture.h"

#include "common/imageeditors.h"
#include "history-browser/boldtabbar.h"
#include "history-browser/imageeditortoolbar.h"
#include "history-browser/pictureclipmodel.h"
#include "history-browser/pictureclipspage.h"
#include "platform/messaging/messaging.h"

#include <QDropEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <QToolButton>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

// A 4x4 solid picture, enough to write a valid PNG clip.
QImage smallPicture()
{
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(qRgb(10, 200, 30));
    return picture;
}

class EditorButtons : public BrowserTest {
protected:
    void SetUp() override
    {
        BrowserTest::SetUp();
        // The applications tree must exist before any program can be added to it.
        ASSERT_TRUE(tree_.isValid());
        savedPath_ = qgetenv("PATH");
        // Puts the tree's program folder first on PATH, with the POSIX separator ':', so programs
        // added by tree_ are found by bare name; TearDown restores the saved value.
        qputenv("PATH", tree_.programFolder().toLocal8Bit() + ':' + savedPath_);
    }
    void TearDown() override
    {
        qputenv("PATH", savedPath_);
        BrowserTest::TearDown();
    }

    QString imageFolder() const { return programFolder() + "history/imageclips/"; }

    void writeClips(int count)
    {
        // Names follow the picture caption pattern of program, size and number, and each file
        // holds a real PNG.
        for (int clip = 0; clip < count; ++clip)
            writeTestFile(imageFolder() + QStringLiteral("PAINT 4x4 %1.png").arg(clip), pngOf(smallPicture()));
    }

    // Also sets page and waits for the picture list. It uses EXPECT because gtest's ASSERT cannot
    // be used in a function that returns a value.
    std::unique_ptr<TformOrbek> startListed()
    {
        auto form = start();
        page = form->pagePicClips;
        EXPECT_TRUE(QTest::qWaitFor([&] { return form->state().ImageClipsListed; }, 5000));
        return form;
    }

    QList<QToolButton*> buttons() const
    {
        QList<QToolButton*> found;
        // Only the toolbar's children tagged ImageEditorButtonTag count, and sorting by x gives
        // the order on screen rather than the order of creation.
        for (QToolButton* button : page->W7ToolBarImageClips->findChildren<QToolButton*>()) {
            if (button->property("Tag").toInt() == ImageEditorButtonTag)
                found.append(button);
        }
        std::sort(found.begin(), found.end(), [](const QToolButton* a, const QToolButton* b) { return a->x() < b->x(); });
        return found;
    }

    QStringList toolTips() const
    {
        QStringList tips;
        for (const QToolButton* button : buttons())
            tips.append(button->toolTip());
        return tips;
    }

    void select(const QList<int>& rows)
    {
        auto* selection = page->JamFileListImageClips->selectionModel();
        // Clearing first makes the given rows the whole selection; an empty list leaves none
        // selected.
        selection->clearSelection();
        for (int row : rows)
            selection->select(page->ImageClips->index(row), QItemSelectionModel::Select);
    }

    // Drops the files on the toolbar as a drag source offering these actions would;
    // whether the toolbar took the drop.
    bool drop(const QStringList& files, Qt::DropActions offered = Qt::CopyAction | Qt::LinkAction)
    {
        QMimeData data;
        QList<QUrl> urls;
        for (const QString& file : files)
            urls.append(QUrl::fromLocalFile(file));
        data.setUrls(urls);
        QWidget* toolbar = page->W7ToolBarImageClips;
        const QPointF at(toolbar->width() - 5, toolbar->height() / 2);
        QDragEnterEvent enter(at.toPoint(), offered, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(toolbar, &enter);
        // A drag whose enter is refused gets no drop, just as in Qt, so the drop event is sent
        // only after an accepted enter.
        if (!enter.isAccepted())
            return false;
        QDropEvent dropped(at, offered, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(toolbar, &dropped);
        return dropped.isAccepted();
    }

    QStringList storedEditors() const
    {
        // Gives each key of the ImageEditors section as key=value, Count included, so a whole
        // section can be compared at once.
        const platform::IniDocument file = settings();
        QStringList values;
        for (const QString& key : file.keys("ImageEditors"))
            values.append(key + u'=' + file.readString("ImageEditors", key, {}));
        return values;
    }

    bool waitForStored(const QStringList& values) const
    {
        // Settings are written after events are processed, so the test polls for up to 5 seconds.
        return QTest::qWaitFor([&] { return storedEditors() == values; }, 5000);
    }

    ApplicationsTree tree_;
    QByteArray savedPath_;
    PictureClipsPage* page = nullptr;
};

TEST_F(EditorButtons, StoredButtonsComeBackInOrderWithTheirToolTipsAndNames)
{
    const QString gimp = tree_.addProgram("gimp");
    const QString entry = ApplicationsTree::addFile(tree_.userFolder(), "krita.desktop",
                                                    ApplicationsTree::entryText("Krita", "gimp %f"));
    // Four stored editors: a named program, a named desktop entry, a named path the test never
    // creates, and a bare program path with no name.
    writeSettings("[ImageEditors]\r\nCount=4\r\n0=gimp|" + gimp.toUtf8() + "\r\n1=Krita|" + entry.toUtf8()
                  + "\r\n2=Old|/opt/removed/editor\r\n3=" + gimp.toUtf8() + "\r\n");
    auto form = startListed();
    const QList<QToolButton*> made = buttons();
    ASSERT_EQ(made.size(), 4);
    // Each tooltip is the stored name; the bare entry shows its program's file name, gimp.
    EXPECT_EQ(toolTips(), (QStringList{"gimp", "Krita", "Old", "gimp"}));
    for (int index = 0; index < 4; ++index) {
        // Object names count from 1, while the stored keys count from 0.
        EXPECT_EQ(made[index]->objectName(), QStringLiteral("btnImageEditor%1").arg(index + 1));
        EXPECT_EQ(made[index]->width(), ImageEditorButtonWidth);
        EXPECT_EQ(made[index]->focusPolicy(), Qt::NoFocus);
        EXPECT_TRUE(made[index]->text().isEmpty());
    }
    // Nothing was changed, so nothing is written.
    EXPECT_EQ(storedEditors(), (QStringList{"Count=4", "0=gimp|" + gimp, "1=Krita|" + entry, "2=Old|/opt/removed/editor",
                                            "3=" + gimp}));

    // The next change keeps every stored value, whatever its program's name; the
    // bare program is written as the others.
    EXPECT_TRUE(drop({gimp}));
    // The first change rewrites all five entries, the bare one now as gimp|path.
    EXPECT_TRUE(waitForStored({"Count=5", "0=gimp|" + gimp, "1=Krita|" + entry, "2=Old|/opt/removed/editor",
                               "3=gimp|" + gimp, "4=gimp|" + gimp}));
    terminate(*form);
}

TEST_F(EditorButtons, AreEnabledForExactlyOneSelectedClipAndOpenItInTheirProgram)
{
    const QString gimp = tree_.addProgram("gimp");
    writeSettings("[ImageEditors]\r\nCount=1\r\n0=GIMP|" + gimp.toUtf8() + "\r\n");
    writeClips(2);
    auto form = startListed();
    ASSERT_EQ(buttons().size(), 1);
    QToolButton* button = buttons().first();
    QStringList opened;
    // The hook replaces the real launch; it records each clip and checks that the program is the
    // stored path.
    page->OpenClipInExternalProgram = [&](const QString& clip, const QString& program) {
        opened.append(clip);
        EXPECT_EQ(program, gimp);
    };

    EXPECT_FALSE(button->isEnabled());
    // The icon of the disabled button is kept to check that the greyed look returns later.
    const QImage grey = button->icon().pixmap(16, QIcon::Normal).toImage();
    select({0});
    EXPECT_TRUE(button->isEnabled());
    button->click();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.first(), page->JamFileListImageClips->selectedPaths().first());

    select({0, 1});
    EXPECT_FALSE(button->isEnabled());
    EXPECT_EQ(button->icon().pixmap(16, QIcon::Normal).toImage(), grey);
    // A disabled button ignores the click, so nothing more is opened.
    button->click();
    EXPECT_EQ(opened.size(), 1);
    terminate(*form);
}

TEST_F(EditorButtons, ADropAddsEveryProgramItKnowsAndKeepsThemInTheSettingsFile)
{
    const QString gimp = tree_.addProgram("gimp");
    const QString entry = ApplicationsTree::addFile(tree_.userFolder(), "photo.desktop",
                                                    ApplicationsTree::entryText("Photo Editor", "gimp %f"));
    // A desktop entry whose program is not on PATH, then a text file; neither becomes a button.
    const QString gone = ApplicationsTree::addFile(tree_.userFolder(), "gone.desktop",
                                                   ApplicationsTree::entryText("Gone", "nosuchprogram %f"));
    const QString text = tree_.programFolder() + "/readme.txt";
    writeTestFile(text, "text");
    writeSettings("[Options]\r\nFirstTimeStart=0\r\n");
    writeClips(1);
    auto form = startListed();
    select({0});

    // A move would let a file manager delete what was dragged.
    EXPECT_FALSE(drop({entry}, Qt::MoveAction));
    EXPECT_TRUE(buttons().isEmpty());

    EXPECT_TRUE(drop({entry, gone, text, gimp}));
    // Of the four files dropped, only the known desktop entry and the program become buttons, in
    // the order they were dropped.
    EXPECT_EQ(toolTips(), (QStringList{"Photo Editor", "gimp"}));
    for (const QToolButton* button : buttons())
        EXPECT_TRUE(button->isEnabled());
    EXPECT_TRUE(waitForStored({"Count=2", "0=Photo Editor|" + entry, "1=gimp|" + gimp}));

    // The same program may come twice.
    EXPECT_TRUE(drop({gimp}));
    EXPECT_TRUE(waitForStored({"Count=3", "0=Photo Editor|" + entry, "1=gimp|" + gimp, "2=gimp|" + gimp}));
    EXPECT_EQ(buttons().last()->objectName(), "btnImageEditor3");
    // Saving the editors leaves the other sections of the settings file as they were.
    EXPECT_EQ(settings().readString("Options", "FirstTimeStart", {}), "0");
    terminate(*form);
}

TEST_F(EditorButtons, RemovingTheFirstOfThreeMovesTheOthersAndThePanelLeft)
{
    const QString gimp = tree_.addProgram("gimp");
    const QString krita = tree_.addProgram("krita");
    const QString inkscape = tree_.addProgram("inkscape");
    writeSettings("[ImageEditors]\r\nCount=3\r\n0=gimp|" + gimp.toUtf8() + "\r\n1=krita|" + krita.toUtf8()
                  + "\r\n2=inkscape|" + inkscape.toUtf8() + "\r\n");
    auto form = startListed();
    form->show();
    form->pagerHistory->setCurrentWidget(page);
    QList<QToolButton*> made = buttons();
    ASSERT_EQ(made.size(), 3);
    // Layout happens after show, so the test waits until the buttons have their positions.
    ASSERT_TRUE(QTest::qWaitFor([&] { return made[1]->x() > made[0]->x(); }));
    const int panelBefore = page->pnlImageEditors->x();
    const int secondBefore = made[1]->x();
    const int thirdBefore = made[2]->x();
    EXPECT_EQ(made[1]->x() - made[0]->x(), ImageEditorButtonWidth + ImageEditorButtonGap);
    for (const QToolButton* button : made)
        EXPECT_EQ(button->y(), 3);
    // The panel follows the last button at the same spacing as between two buttons.
    EXPECT_EQ(panelBefore - made[2]->x(), ImageEditorButtonWidth + ImageEditorButtonGap);

    // Cancelled, nothing changes.
    QMetaObject::invokeMethod(made[0], "customContextMenuRequested", Q_ARG(QPoint, QPoint(2, 2)));
    page->advpmnImageEditorButtons->hide();
    dialogs.answers = {platform::DialogButton::Cancel};
    page->mRemoveThisImageEditorButton->trigger();
    ASSERT_FALSE(dialogs.shown.isEmpty());
    EXPECT_EQ(dialogs.shown.last().text, "Do you really want to remove the Image Editor button:\r\n\r\ngimp");
    EXPECT_EQ(dialogs.shown.last().buttons, (platform::DialogButtons{platform::DialogButton::Yes, platform::DialogButton::Cancel}));
    EXPECT_EQ(buttons().size(), 3);

    dialogs.answers = {platform::DialogButton::Yes};
    page->mRemoveThisImageEditorButton->trigger();
    made = buttons();
    ASSERT_EQ(made.size(), 2);
    EXPECT_EQ(toolTips(), (QStringList{"krita", "inkscape"}));
    // Everything right of the removed button moves left by 34 pixels, and the panel does too.
    EXPECT_TRUE(QTest::qWaitFor([&] { return page->pnlImageEditors->x() == panelBefore - 34; }));
    EXPECT_EQ(made[0]->x(), secondBefore - 34);
    EXPECT_EQ(made[1]->x(), thirdBefore - 34);
    EXPECT_TRUE(waitForStored({"Count=2", "0=krita|" + krita, "1=inkscape|" + inkscape}));

    // The button is forgotten: the item does nothing until a menu is opened again.
    const qsizetype asked = dialogs.shown.size();
    page->mRemoveThisImageEditorButton->trigger();
    EXPECT_EQ(dialogs.shown.size(), asked);
    EXPECT_EQ(buttons().size(), 2);
    terminate(*form);
}

TEST_F(EditorButtons, EveryChangeIsWrittenBeforeTheGraphicsHelperIsTold)
{
    const QString gimp = tree_.addProgram("gimp");
    writeSettings("[Options]\r\nFirstTimeStart=0\r\n");
    QStringList seenAtNotice;
    QList<platform::WindowMessage> notices;
    platform::MessageEndpoint helper(ImageEditors::HelperWindowClass, QStringLiteral("any caption"),
                                     [&](const platform::WindowMessage& message) {
                                         notices.append(message);
                                         seenAtNotice = storedEditors();
                                         return ImageEditors::NoticeAnswer;
                                     });
    ASSERT_TRUE(helper.isListening());
    auto form = startListed();
    EXPECT_TRUE(drop({gimp}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !notices.isEmpty(); }, 5000));
    // The message number and both parameters are checked as the fixed values the helper expects.
    EXPECT_EQ(notices.first().message, 2258u);
    EXPECT_EQ(notices.first().wParam, 999);
    EXPECT_EQ(notices.first().lParam, 999);
    // At the first notice the settings file already holds the dropped editor.
    EXPECT_EQ(seenAtNotice, (QStringList{"Count=1", "0=gimp|" + gimp}));

    QMetaObject::invokeMethod(buttons().first(), "customContextMenuRequested", Q_ARG(QPoint, QPoint(2, 2)));
    page->advpmnImageEditorButtons->hide();
    dialogs.answers = {platform::DialogButton::Yes};
    page->mRemoveThisImageEditorButton->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return notices.size() == 2; }, 5000));
    // After the removal, Count=0 is already written when the helper is told.
    EXPECT_EQ(seenAtNotice, QStringList{"Count=0"});
    terminate(*form);
}

TEST_F(EditorButtons, TheDropPanelInvitesAClickWhileTheHelperDoesNotRun)
{
    writeSettings("[Options]\r\nFirstTimeStart=0\r\n");
    auto form = startListed();
    bool helperRuns = false;
    QStringList started;
    // Both hooks replace the real check and the real start, so the test decides whether the helper
    // runs.
    page->GraphicsHelperRunning = [&] { return helperRuns; };
    page->StartGraphicsHelper = [&](const QString& program) { started.append(program); };
    QLabel* panel = page->pnlImageEditors;
    const QString caption = panel->text();
    const QColor greyText = panel->palette().color(QPalette::WindowText);
    EXPECT_EQ(caption, "Drop Image Programs here...");
    EXPECT_EQ(panel->toolTip(),
              "Drag Image Editing programs from the Start Menu\r\nor from Windows Explorer and drop them here.\r\n\r\n"
              "Then select one Image Clip and click the button\r\nof the program to load the image in this program.");
    EXPECT_FALSE(panel->font().bold());
    const auto enter = [&] {
        QEvent event(QEvent::Enter);
        QCoreApplication::sendEvent(panel, &event);
    };
    const auto leave = [&] {
        QEvent event(QEvent::Leave);
        QCoreApplication::sendEvent(panel, &event);
    };
    const auto click = [&] {
        QTest::mouseClick(panel, Qt::LeftButton, Qt::NoModifier, panel->rect().center());
    };

    // On entering while the helper is not running, the panel invites a click: bold dark red text,
    // a hand cursor and a raised frame.
    enter();
    EXPECT_EQ(panel->text(), "Click me!");
    EXPECT_TRUE(panel->font().bold());
    EXPECT_EQ(panel->palette().color(QPalette::WindowText), QColor(128, 0, 0));
    EXPECT_EQ(panel->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(panel->frameShadow(), QFrame::Raised);
    click();
    // A click starts the helper program from the program folder.
    EXPECT_EQ(started, QStringList{programFolder() + "pelk"});
    leave();
    EXPECT_EQ(panel->text(), caption);
    EXPECT_FALSE(panel->font().bold());
    EXPECT_EQ(panel->palette().color(QPalette::WindowText), greyText);
    EXPECT_EQ(panel->cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(panel->frameShape(), QFrame::NoFrame);

    // While the helper runs the panel keeps its caption, and a click starts nothing.
    helperRuns = true;
    // While the helper runs, the panel still turns bold and red, but it keeps its caption, arrow
    // cursor and flat frame.
    enter();
    EXPECT_EQ(panel->text(), caption);
    EXPECT_TRUE(panel->font().bold());
    EXPECT_EQ(panel->palette().color(QPalette::WindowText), QColor(128, 0, 0));
    EXPECT_EQ(panel->cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(panel->frameShape(), QFrame::NoFrame);
    click();
    EXPECT_EQ(started.size(), 1);
    leave();
    terminate(*form);
}

TEST_F(EditorButtons, TheListsMenuFollowsTheSelection)
{
    writeSettings("[Options]\r\nFirstTimeStart=0\r\n");
    writeClips(2);
    auto form = startListed();
    const auto states = [&] {
        // The menu is rebuilt first, since the enabled states are set when the menu is prepared.
        page->advpmnPicturesPopup();
        QList<bool> enabled;
        for (QAction* item : {page->mCopyPictureClip, page->mCopyPictureClipMinimize, page->mOpenindefImageEditor,
                              page->mZoomPreviewHere, page->mDeleteSelectedImageClips, page->mClearImageClips})
            enabled.append(item->isEnabled());
        return enabled;
    };
    select({});
    // With no selection only Clear is enabled; one clip enables all six items; two clips leave
    // only Delete and Clear.
    EXPECT_EQ(states(), (QList<bool>{false, false, false, false, false, true}));
    select({0});
    EXPECT_EQ(states(), (QList<bool>{true, true, true, true, true, true}));
    select({0, 1});
    EXPECT_EQ(states(), (QList<bool>{false, false, false, false, true, true}));
    terminate(*form);
}

}  // namespace
