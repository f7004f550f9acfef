// The image-editor toolbar without its widgets: display names, what a stored or
// dropped value becomes, the drops it takes, the section it writes and how its
// programs are started.
#include "history-browser/imageeditortoolbar.h"

#include "common/imageeditors.h"
#include "platform/ini/inidocument.h"
#include "platform/ini/inifile.h"
#include "tests/support/applicationstree.h"
#include "tests/support/testfiles.h"

#include <QDir>

#include <atomic>
#include <thread>

#include <gtest/gtest.h>

namespace {

// The cases fix where a shown name ends: .exe and .AppImage are dropped, while a trailing version
// such as -2.10, a bare number after a dot and a name that starts with a dot are kept whole.
// i_view32, in any folder and with or without .exe, is shown as IrfanView; a name cased or
// numbered differently is not.
TEST(ImageEditorDisplayName, IsTheFileNameWithoutItsExtensionAndIrfanViewForItsProgram)
{
    const struct {
        const char* file;
        const char* name;
    } cases[] = {
        {"/usr/bin/gimp", "gimp"},
        {"/opt/krita/krita.AppImage", "krita"},
        {"C:/Programs/mspaint.exe", "mspaint"},
        // A version is no extension.
        {"/usr/bin/gimp-2.10", "gimp-2.10"},
        {"/usr/local/bin/tool.2", "tool.2"},
        {"/home/me/.hidden", ".hidden"},
        {"i_view32.exe", "IrfanView"},
        {"/opt/irfan/i_view32", "IrfanView"},
        // The comparison is exact.
        {"I_View32.exe", "I_View32"},
        {"i_view64.exe", "i_view64"},
        {"", ""},
    };
    // Each failure prints its path, so one broken case can be told from the others.
    for (const auto& test : cases)
        EXPECT_EQ(ImageEditorDisplayName(QString::fromUtf8(test.file)), QString::fromUtf8(test.name)) << test.file;
}

// Fixture over a temporary applications tree. Its program folder serves as the search path, and
// desktop entries are written into its user folder. SetUp stops any test whose tree could not be
// made.
class ImageEditorValues : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(tree_.isValid()); }

    QString searchPath() const { return tree_.programFolder(); }
    // Writes the text into the named file in the user folder and returns that path, as a drop
    // would carry it.
    QString entry(const QString& file, const QByteArray& text) const
    {
        return ApplicationsTree::addFile(tree_.userFolder(), file, text);
    }

    ApplicationsTree tree_;
};

// A drop is taken only when its path leads to a program in the search path or to a desktop entry
// whose Exec program is there. The hint is the shown name, a bar, then the dropped path itself,
// not the program the entry starts.
TEST_F(ImageEditorValues, ADroppedFileIsTakenByWhatItIsNotByItsName)
{
    const QString gimp = tree_.addProgram("gimp-2.10");
    // The entry's Name, not its file name, becomes the first part of the hint.
    const QString shown = entry("gimp.desktop", ApplicationsTree::entryText("GNU Image Manipulation Program", "gimp-2.10 %U"));
    // Same text as a real entry but without the .desktop ending, so the case expects a refusal.
    const QString noExtension = entry("paint", ApplicationsTree::entryText("Paint", "gimp-2.10"));
    const QString upperCase = entry("Paint.DESKTOP", ApplicationsTree::entryText("Paint", "gimp-2.10"));
    const QString script = tree_.addProgram("editor.sh");
    // An executable that merely carries the .desktop ending; it is no entry and is refused.
    const QString fakeEntry = tree_.addProgram("launcher.desktop");
    // A bar in a name would split the stored value, so the expected hint has the bar turned into a
    // blank and the quotes dropped.
    const QString barred = entry("barred.desktop", ApplicationsTree::entryText("A|B \"C\"", "gimp-2.10"));
    // Without a Name the hint falls back to the program in Exec, gimp-2.10.
    const QString unnamed = entry("unnamed.desktop", "[Desktop Entry]\nType=Application\nExec=gimp-2.10\n");
    // Exec names a program that is not in the search path, so the entry is refused.
    const QString notInstalled = entry("gone.desktop", ApplicationsTree::entryText("Gone", "nosuchprogram %f"));
    // Hidden=true marks the entry as deleted, and it is refused.
    const QString deleted = entry("deleted.desktop", ApplicationsTree::entryText("Deleted", "gimp-2.10", "Hidden=true\n"));
    // Type=Link describes no application.
    const QString link = entry("link.desktop", "[Desktop Entry]\nType=Link\nName=Site\nURL=http://example.com\n");
    // Damaged bytes before and inside the group header; the case expects no hint.
    const QString damaged = entry("damaged.desktop", QByteArray("\xff\xfe[Desktop Entr") + '\0' + "y]\nExec=gimp");
    const QString plain = entry("notes.txt", "just text\n");
    // Programs whose names hold a line break or end in a blank are installed, yet both are
    // refused.
    const QString lineBreak = tree_.addProgram("two\nlines");
    const QString trailingBlank = tree_.addProgram("blank ");
    // i_view32.exe is shown as IrfanView, as in the display-name test.
    const QString named = tree_.addProgram("i_view32.exe");

    // An empty optional means the drop is refused.
    const struct {
        QString path;
        std::optional<QString> hint;
    } cases[] = {
        {shown, "GNU Image Manipulation Program|" + shown},
        {upperCase, "Paint|" + upperCase},
        {script, "editor|" + script},
        // A desktop entry only counts with the name the desktop gives it, and then
        // only as an entry.
        {noExtension, std::nullopt},
        {fakeEntry, std::nullopt},
        {barred, "A B C|" + barred},
        {unnamed, "gimp-2.10|" + unnamed},
        {gimp, "gimp-2.10|" + gimp},
        {named, "IrfanView|" + named},
        {notInstalled, std::nullopt},
        {deleted, std::nullopt},
        {link, std::nullopt},
        {damaged, std::nullopt},
        {plain, std::nullopt},
        {lineBreak, std::nullopt},
        {trailingBlank, std::nullopt},
        {tree_.programFolder(), std::nullopt},
        {tree_.programFolder() + "/missing", std::nullopt},
        {QStringLiteral("gimp-2.10"), std::nullopt},
        {QString(), std::nullopt},
    };
    // Each path is checked against the program folder as the only search path.
    for (const auto& test : cases)
        EXPECT_EQ(ImageEditorHintOf(test.path, searchPath()), test.hint) << qPrintable(test.path);
}

// A stored value with a bar is kept word for word, without looking at the disk. A value without a
// bar gets a hint only when it is a path that would be taken as a drop.
TEST_F(ImageEditorValues, AStoredValueKeepsItsFormatAndABareProgramGetsItsHint)
{
    const QString gimp = tree_.addProgram("gimp");
    const QString shown = entry("gimp.desktop", ApplicationsTree::entryText("GIMP", "gimp %f"));
    const struct {
        QString value;
        QString hint;
    } cases[] = {
        // Kept as they are, whether or not their program is there, also without any
        // extension.
        {"gimp|" + gimp, "gimp|" + gimp},
        {"GIMP|" + shown, "GIMP|" + shown},
        {"IrfanView|C:\\Program Files\\IrfanView\\i_view32.exe", "IrfanView|C:\\Program Files\\IrfanView\\i_view32.exe"},
        {"Old|/opt/removed/editor", "Old|/opt/removed/editor"},
        {"|", "|"},
        {"Name|", "Name|"},
        {"a|b|c", "a|b|c"},
        // A bare program, as a user may write it into the file.
        {gimp, "gimp|" + gimp},
        {shown, "GIMP|" + shown},
        // Anything else makes a button without a hint.
        {"/opt/removed/editor", ""},
        {"garbage", ""},
        {"C:\\Windows\\notepad.exe", ""},
        {"", ""},
    };
    // The lookups use the program folder, so only gimp and its desktop entry can gain a hint.
    for (const auto& test : cases)
        EXPECT_EQ(StoredImageEditorHint(test.value, searchPath()), test.hint) << qPrintable(test.value);
}

// The tool tip is everything before the first bar. It is the whole value when there is no bar, and
// empty when the name part is empty.
TEST(ImageEditorToolTip, IsTheTextBeforeTheFirstBar)
{
    EXPECT_EQ(ImageEditorToolTip("GIMP|/usr/bin/gimp"), "GIMP");
    EXPECT_EQ(ImageEditorToolTip("a|b|c"), "a");
    EXPECT_EQ(ImageEditorToolTip("|/usr/bin/gimp"), "");
    // Without a bar the whole value is the tip.
    EXPECT_EQ(ImageEditorToolTip("no bar"), "no bar");
    EXPECT_EQ(ImageEditorToolTip(""), "");
}

// Of the actions a drag offers, a link is preferred, then a copy. A move alone, no action or a
// target move gets no action, so a move is never chosen.
TEST(ImageEditorDropAction, TakesALinkOrACopyAndNeverAMove)
{
    const struct {
        Qt::DropActions offered;
        std::optional<Qt::DropAction> taken;
    } cases[] = {
        {Qt::CopyAction | Qt::LinkAction, Qt::LinkAction},
        {Qt::LinkAction, Qt::LinkAction},
        {Qt::CopyAction, Qt::CopyAction},
        {Qt::CopyAction | Qt::MoveAction, Qt::CopyAction},
        {Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, Qt::LinkAction},
        {Qt::MoveAction, std::nullopt},
        {Qt::IgnoreAction, std::nullopt},
        {Qt::TargetMoveAction, std::nullopt},
    };
    // The offered flags are printed as a number on failure.
    for (const auto& test : cases)
        EXPECT_EQ(ImageEditorDropAction(test.offered), test.taken) << int(test.offered);
}

// Writing drops every old key of the section, the stray one and the third editor among them. It
// then writes Count followed by one key per editor, numbered from zero. The values of the other
// sections are left alone.
TEST(ImageEditorsSection, IsReplacedWholeWithTheCountAndTheHintsInOrder)
{
    // Three old editors and a stray key, between two other sections.
    platform::IniDocument settings = platform::IniDocument::parse(
        "[Options]\r\nA=1\r\n[ImageEditors]\r\nCount=3\r\n0=a|/a\r\n1=b|/b\r\n2=c|/c\r\nstray=x\r\n[Later]\r\nB=2\r\n");
    WriteImageEditorsSection(settings, {"GIMP|/usr/bin/gimp", "Krita|/home/me/.local/share/applications/krita.desktop"});
    EXPECT_EQ(settings.keys("ImageEditors"), (QStringList{"Count", "0", "1"}));
    EXPECT_EQ(settings.readString("ImageEditors", "Count", {}), "2");
    EXPECT_EQ(settings.readString("ImageEditors", "0", {}), "GIMP|/usr/bin/gimp");
    EXPECT_EQ(settings.readString("ImageEditors", "1", {}), "Krita|/home/me/.local/share/applications/krita.desktop");
    EXPECT_EQ(settings.readString("Options", "A", {}), "1");
    EXPECT_EQ(settings.readString("Later", "B", {}), "2");
    // A section written anew goes to the end of the file.
    EXPECT_EQ(settings.sections(), (QStringList{"Options", "Later", "ImageEditors"}));

    // An empty list still writes the section, holding only Count=0.
    WriteImageEditorsSection(settings, {});
    EXPECT_EQ(settings.keys("ImageEditors"), QStringList{"Count"});
    EXPECT_EQ(settings.readString("ImageEditors", "Count", {}), "0");
}

// The graphics helper reads the section whenever it is told, and at its own start:
// it must never find a section that is half written.
TEST(ImageEditorsSection, AReaderSeesTheOldSectionOrTheNewOneNeverAPart)
{
    // Saves go to a real file in a fresh temporary folder, so readers go through the same file on
    // disk.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString file = folder.filePath("Vostrel.ini");
    writeTestFile(file, "[Options]\r\nA=1\r\n");
    const QStringList one{"GIMP|/usr/bin/gimp"};
    QStringList five;
    for (int index = 0; index < 5; ++index)
        five.append(QStringLiteral("Editor%1|/usr/bin/editor%1").arg(index));
    // Starts from the one-editor section; an empty return means the save succeeded.
    ASSERT_TRUE(SaveImageEditorsSection(file, one).isEmpty());

    // Set by the writer once all its saves are done, so the reader knows when it may stop.
    std::atomic_bool done = false;
    // 150 saves alternate: even rounds write five editors and odd rounds one, so the last, round
    // 149, leaves one.
    std::thread writer([&] {
        for (int round = 0; round < 150; ++round)
            SaveImageEditorsSection(file, round % 2 ? one : five);
        done = true;
    });
    int reads = 0;
    int broken = 0;
    // Reading goes on until the writer is done and at least 20 reads were made, so even a fast
    // writer leaves reads to count.
    while (!done || reads < 20) {
        const platform::IniDocument settings = platform::IniFile(file).read();
        QStringList values;
        // Collects every editor value in file order, skipping Count, for comparison with the two
        // lists that are written.
        for (const QString& key : settings.keys("ImageEditors")) {
            if (key != "Count")
                values.append(settings.readString("ImageEditors", key, {}));
        }
        // A read is broken when its editors match neither list, or when Count disagrees with how
        // many editors it holds.
        if (values != one && values != five)
            ++broken;
        else if (settings.readInteger("ImageEditors", "Count", -1) != values.size())
            ++broken;
        ++reads;
    }
    writer.join();
    EXPECT_EQ(broken, 0) << "of " << reads << " reads";
    // The Options section must come through all 150 rewrites unchanged.
    EXPECT_EQ(platform::IniFile(file).readString("Options", "A", {}), "1");
}

// SaveImageEditorsSection returns the system's error text instead of an empty string; here the
// cause is a folder that does not exist.
TEST(ImageEditorsSection, AFileThatCannotBeWrittenIsReported)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    EXPECT_EQ(SaveImageEditorsSection(folder.filePath("missing/folder/Vostrel.ini"), {"a|/b"}), "No such file or directory");
}

// The cases pin the ends, black at 96 and white at 223, and every result has three equal channels.
TEST(ImageEditorGrey, LiesBetween96And223)
{
    const struct {
        QRgb colour;
        int grey;
    } cases[] = {
        {qRgb(0, 0, 0), 96},
        {qRgb(255, 255, 255), 223},
        {qRgb(255, 0, 0), 138},
        {qRgb(10, 20, 30), 106},
        {ImageEditorIconKey, 120},
    };
    for (const auto& test : cases)
        EXPECT_EQ(ImageEditorGrey(test.colour), qRgb(test.grey, test.grey, test.grey)) << test.colour;
    // The key colour's own value is pinned here too, so a change to it fails this test along with
    // its grey of 120.
    EXPECT_EQ(ImageEditorIconKey, qRgb(0x7D, 0x16, 0x00));
}

// Opaque pixels become their grey while a transparent background keeps alpha zero. A null image
// gives a null image back.
TEST(ImageEditorGrey, IconsTurnGreyAndTheirBackgroundStaysTransparent)
{
    // ARGB32 keeps an alpha channel, so transparency can be checked after the conversion.
    QImage icon(16, 16, QImage::Format_ARGB32);
    icon.fill(Qt::transparent);
    icon.setPixel(1, 1, qRgb(255, 255, 255));
    icon.setPixel(2, 1, qRgb(255, 0, 0));
    const QImage grey = GreyImageEditorIcon(icon);
    ASSERT_EQ(grey.size(), QSize(16, 16));
    EXPECT_EQ(grey.pixel(1, 1), qRgb(223, 223, 223));
    EXPECT_EQ(grey.pixel(2, 1), qRgb(138, 138, 138));
    EXPECT_EQ(qAlpha(grey.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(grey.pixel(15, 15)), 0);
    EXPECT_TRUE(GreyImageEditorIcon(QImage()).isNull());
}

}  // namespace
