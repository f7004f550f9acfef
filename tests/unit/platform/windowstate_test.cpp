/*
 * Tests window placement and its storage. fittedInto moves a rectangle, and can also take the
 * frame margins around it, so that it lies inside a work area, and shrinks it when it is too
 * large. WindowStateKeeper writes a widget's rectangle and state into a named section of an INI
 * file and later reads them back. The second test saves, inspects the section through IniFile, and
 * then restores into a fresh widget.
 */
#include "platform/ini/inifile.h"
#include "platform/windowstate/windowstate.h"

#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

using platform::fittedInto;

TEST(WindowState, FittedIntoTheWorkArea)
{
    const QRect area(0, 0, 1280, 1000);
    EXPECT_EQ(fittedInto(QRect(100, 100, 300, 200), area), QRect(100, 100, 300, 200));
    // Pushed back from the far edges: 1200 + 300 = 1500 is past 1280, so x becomes 1280 - 300 =
    // 980. Likewise 900 + 200 = 1100 is past 1000, so y becomes 800.
    EXPECT_EQ(fittedInto(QRect(1200, 900, 300, 200), area), QRect(980, 800, 300, 200));
    EXPECT_EQ(fittedInto(QRect(-50, -20, 300, 200), area), QRect(0, 0, 300, 200));
    // A rectangle larger than the area is cut down to the area itself.
    EXPECT_EQ(fittedInto(QRect(10, 10, 2000, 1500), area), QRect(0, 0, 1280, 1000));
    EXPECT_EQ(fittedInto(QRect(-99999, 99999, 300, 200), area), QRect(0, 800, 300, 200));
    EXPECT_EQ(fittedInto(QRect(99999, -99999, 300, 200), area), QRect(980, 0, 300, 200));

    // The frame fits as well: a title bar of 24 and borders of 4 pixels.
    const QMargins frame(4, 24, 4, 4);
    // The frame must fit too. The left border of 4 gives x = 4, and the bottom gives 1000 - 4 -
    // 200 = 796.
    EXPECT_EQ(fittedInto(QRect(-99999, 99999, 300, 200), area, frame), QRect(4, 796, 300, 200));
    // The right border gives 1280 - 4 - 300 = 976, and the title bar of 24 keeps y at 24.
    EXPECT_EQ(fittedInto(QRect(99999, -99999, 300, 200), area, frame), QRect(976, 24, 300, 200));
    // Shrunk by the margins: 1280 - 8 = 1272 wide and 1000 - 28 = 972 high, placed inside the
    // frame.
    EXPECT_EQ(fittedInto(QRect(10, 10, 2000, 1500), area, frame), QRect(4, 24, 1272, 972));

    // A work area that leaves room for a panel at the top.
    EXPECT_EQ(fittedInto(QRect(-99999, -99999, 300, 200), QRect(0, 30, 1280, 970)), QRect(0, 30, 300, 200));
}

TEST(WindowState, SavesAndRestoresTheRectangle)
{
    QTemporaryDir folder;
    const QString settings = folder.filePath("Vostrel.ini");
    QWidget window;
    platform::WindowStateKeeper keeper(&window, settings, "WdwState");
    // Before any save, restore finds nothing and reports false.
    EXPECT_FALSE(keeper.restore());

    window.setGeometry(40, 50, 300, 200);
    keeper.save();
    const platform::IniDocument stored = platform::IniFile(settings).read();
    // The section holds exactly these five keys, in this order.
    EXPECT_EQ(stored.keys("WdwState"), (QStringList{"Left", "Top", "Width", "Height", "State"}));
    EXPECT_EQ(stored.readInteger("WdwState", "Width", 0), 300);
    EXPECT_EQ(stored.readInteger("WdwState", "State", -1), 0);

    QWidget other;
    other.setGeometry(0, 0, 10, 10);
    // Restoring into a different 10 by 10 widget succeeds; only the size is compared.
    EXPECT_TRUE(platform::WindowStateKeeper(&other, settings, "WdwState").restore());
    EXPECT_EQ(other.geometry().size(), QSize(300, 200));
}
