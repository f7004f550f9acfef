/*
 * Tests how a clip's source and contents are described. clipSourceOf turns a program path, a
 * window caption and a BrowserAddressSource into creator, caption and page address texts.
 * clipSourceWindow picks the window a clip is credited to from a fake desktop. The remaining tests
 * cover counting, wrapping, colour depth names and the info texts built from all these.
 */
#include "clipboard-manager/clipsource.h"

#include "platform/x11/fakedesktopwindows.h"

#include <gtest/gtest.h>

namespace {

// Answers every call with a field the test sets, and counts or records the calls, so a test sees
// whether clipSourceOf asked at all and which service it named.
class FakeBrowsers : public BrowserAddressSource {
public:
    QString addressBarText(platform::WindowId) override
    {
        ++addressBarAsked;
        return addressBar;
    }
    QString windowInfoReply(const QString& service) override
    {
        askedServices.append(service);
        return reply;
    }

    QString addressBar;
    QString reply;
    int addressBarAsked = 0;
    QStringList askedServices;
};

TEST(ClipSourceInfo, UnknownOwnerAndNoWindow)
{
    FakeBrowsers browsers;
    // With no program and no caption each text falls back to its placeholder, while the name and
    // the address line stay empty.
    const ClipSourceInfo source = clipSourceOf({}, {}, 0, browsers);
    EXPECT_EQ(source.creator, "UNKNOWN");
    EXPECT_EQ(source.windowCaption, "[Unknown]");
    EXPECT_EQ(source.pageAddress, "UnknownURL");
    EXPECT_EQ(source.creatorName, "");
    EXPECT_EQ(source.addressLine, "");
}

TEST(ClipSourceInfo, ProgramAndCaption)
{
    NoBrowserAddresses browsers;
    // The creator is the last component of the program path, and the blanks around the caption are
    // dropped.
    const ClipSourceInfo source = clipSourceOf("/usr/bin/xclip", "  Terminal  ", 0, browsers);
    EXPECT_EQ(source.creator, "xclip");
    EXPECT_EQ(source.windowCaption, "Terminal");
    EXPECT_EQ(source.pageAddress, "UnknownURL");
}

TEST(ClipSourceInfo, CaptionAndAddressLoseEveryCharacterUpToBlankAtBothEnds)
{
    FakeBrowsers browsers;
    // Every character here lies at or below the space and is trimmed from both ends; no-break
    // space and U+007F lie above it and stay, and a control inside the text stays too.
    const QString controls = QString(QChar(0)) + QChar(0x1b) + QChar(0x07) + u'\t' + QChar(0x1f) + u' ';
    const QString noBreakSpace(QChar(0xa0));
    const struct {
        QString caption;
        QString expected;
    } cases[] = {
        {controls + "Terminal" + controls, "Terminal"},
        {controls, "[Unknown]"},
        {noBreakSpace + "Kept" + QChar(0x7f), noBreakSpace + "Kept" + QChar(0x7f)},
        {"inner\x01 controls stay", "inner\x01 controls stay"},
    };
    for (const auto& [caption, expected] : cases)
        EXPECT_EQ(clipSourceOf({}, caption, 0, browsers).windowCaption, expected) << caption.toStdString();

    browsers.addressBar = controls + "example.com/page" + controls;
    EXPECT_EQ(clipSourceOf("/opt/chrome", "x", 0, browsers).pageAddress, "http://example.com/page");
    browsers.addressBar = controls;
    EXPECT_EQ(clipSourceOf("/opt/chrome", "x", 0, browsers).pageAddress, "UnknownURL");
}

TEST(ClipSourceInfo, OnlyRealBrowserNamesAreAsked)
{
    FakeBrowsers browsers;
    browsers.addressBar = "example.com/page";
    browsers.reply = "\"http://firefox.example/\",\"Title\"";
    // Names that only resemble a browser's are never asked; the file name must be firefox or
    // chrome exactly, with case and a .exe ending allowed, as the CHROME.EXE case shows.
    for (const char* program : {"/usr/bin/fox", "/opt/hrome", "/usr/bin/firefox-esr"})
        EXPECT_EQ(clipSourceOf(program, "x", 0, browsers).pageAddress, "UnknownURL") << program;
    EXPECT_EQ(browsers.addressBarAsked, 0);
    EXPECT_TRUE(browsers.askedServices.isEmpty());

    // Firefox is asked through the service named "firefox" and the first quoted field of its reply
    // becomes the address, while Chrome's comes from the address bar.
    EXPECT_EQ(clipSourceOf("/usr/lib/firefox/firefox", "x", 0, browsers).pageAddress, "http://firefox.example/");
    EXPECT_EQ(browsers.askedServices, QStringList{"firefox"});
    EXPECT_EQ(clipSourceOf("/opt/google/chrome/chrome", "x", 0, browsers).pageAddress, "http://example.com/page");
    EXPECT_EQ(clipSourceOf("C:/Programs/CHROME.EXE", "x", 0, browsers).pageAddress, "http://example.com/page");
}

TEST(ClipSourceInfo, AddressesThatStartWithHttpStayUnchanged)
{
    FakeBrowsers browsers;
    browsers.addressBar = "  https://secure.example/  ";
    const ClipSourceInfo source = clipSourceOf("/opt/chrome", "x", 0, browsers);
    // An address that already starts with http keeps its scheme; the address line carries its own
    // leading CRLF, so it can follow another info line.
    EXPECT_EQ(source.pageAddress, "https://secure.example/");
    EXPECT_EQ(source.addressLine, "\r\nCreator URL: https://secure.example/");
}

// The windows of a desktop where Vostrel and the history browser run beside another
// program, as the window manager would list them.
namespace desktop {
constexpr platform::WindowId viewer = 0x100001;          // Vostrel's own window
constexpr platform::WindowId browser = 0x200001;         // the history browser
constexpr platform::WindowId browserMessage = 0x200050;  // its message "Error"
constexpr platform::WindowId managerCheck = 0x300001;    // the window manager's check window, "Openbox"
constexpr platform::WindowId managerPrompt = 0x300002;   // a prompt of the window manager's own
constexpr platform::WindowId editor = 0x400001;          // a window of another program
constexpr platform::WindowId terminal = 0x500001;        // another program's, stacked below it
constexpr platform::WindowId editorMenu = 0x400070;      // the open menu of that program, no client
// stranger has no entry in the process table below, which is what makes its process unknown.
constexpr platform::WindowId stranger = 0x600001;        // no client either, of a process not known
// The processes that made them.
constexpr qint64 vostrelProcess = 100;
constexpr qint64 browserProcess = 200;
constexpr qint64 managerProcess = 300;
constexpr qint64 editorProcess = 400;
constexpr qint64 terminalProcess = 500;
}  // namespace desktop

TEST(ClipSourceWindow, IsNeitherOursNorTheWindowManagersNorOneItDoesNotManage)
{
    using namespace desktop;
    // The expected results show the clients list runs bottom to top: with nothing in front,
    // {editor, terminal} gives terminal. A front window that is ours, the manager's, or not a
    // client is passed over for the topmost client that is none of these. Without a manager, only
    // a front window of another program counts.
    const struct {
        const char* what;
        bool managerRuns;
        platform::WindowId front;
        QList<platform::WindowId> clients;
        platform::WindowId source;
    } cases[] = {
        {"another program's window in front", true, editor, {terminal, editor}, editor},
        {"another program's window in front, ours stacked above it", true, editor, {terminal, editor, viewer}, editor},
        {"the history browser's message in front", true, browserMessage,
         {terminal, editor, viewer, browser, browserMessage}, editor},
        {"the viewer in front", true, viewer, {terminal, editor, browser, viewer}, editor},
        {"the focus on the window manager's check window", true, managerCheck, {terminal, editor, viewer}, editor},
        {"no window in front", true, 0, {editor, terminal}, terminal},
        {"the history browser's message in front and no other program's window", true, browserMessage,
         {viewer, browser, browserMessage}, 0},
        {"the check window in front and no other program's window", true, managerCheck, {viewer, browser}, 0},
        {"the window manager's prompt in front", true, managerPrompt, {terminal, managerPrompt, viewer}, terminal},
        {"the window manager's prompt above our windows alone", true, managerCheck, {managerPrompt, viewer}, 0},
        {"no window at all", true, 0, {}, 0},
        {"another program's window that the manager does not manage in front", true, editorMenu,
         {terminal, editor, viewer}, editor},
        {"a window of a process not known that the manager does not manage in front", true, stranger,
         {editor, terminal}, terminal},
        {"no window manager, another program's window in front", false, editor, {}, editor},
        {"no window manager, the history browser's message in front", false, browserMessage, {}, 0},
        {"no window manager, the viewer in front", false, viewer, {}, 0},
        {"no window manager, no window in front", false, 0, {}, 0},
    };
    for (const auto& example : cases) {
        platform::FakeDesktopWindows windows;
        windows.managerRuns = example.managerRuns;
        windows.front = example.front;
        windows.clients = example.clients;
        windows.processes = {{viewer, vostrelProcess},        {browser, browserProcess},
                             {browserMessage, browserProcess}, {managerCheck, managerProcess},
                             {managerPrompt, managerProcess},  {editor, editorProcess},
                             {terminal, terminalProcess},     {editorMenu, editorProcess}};
        windows.managerProcess = managerProcess;
        windows.ourProcesses = {vostrelProcess, browserProcess};
        EXPECT_EQ(clipSourceWindow(windows), example.source) << example.what;
    }
}

TEST(TextBetweenQuotes, Cases)
{
    // Only the first quoted field is taken; text with a single quote comes back whole.
    EXPECT_EQ(TextBetweenQuotes("\"a\",\"b\""), "a");
    EXPECT_EQ(TextBetweenQuotes("no quotes"), "no quotes");
    EXPECT_EQ(TextBetweenQuotes("one \" only"), "one \" only");
}

TEST(Counting, WordsAndCharacters)
{
    // Punctuation and blanks split words, so a/b\c:d;e?f(g)h.i counts its nine letters as nine
    // words.
    EXPECT_EQ(CountWords("one, two and three"), 4);
    EXPECT_EQ(CountWords("one, two three"), 3);
    EXPECT_EQ(CountWords("   "), 0);
    EXPECT_EQ(CountCharacters("   "), 0);
    EXPECT_EQ(CountWords("a/b\\c:d;e?f(g)h.i"), 9);
    EXPECT_EQ(CountWords(QString::fromUtf8("\xED\x95\x9C\xEA\xB5\xAD\xEC\x96\xB4 \xEB\x8B\xA8\xEC\x96\xB4")), 2);
    EXPECT_EQ(CountCharacters(QString::fromUtf8("\xED\x95\x9C\xEA\xB5\xAD\xEC\x96\xB4 \xEB\x8B\xA8")), 4);
    // Blanks are not counted: tab, CR and LF drop out, leaving a, b and c.
    EXPECT_EQ(CountCharacters("a\tb\r\nc"), 3);
}

TEST(WrapText, BreaksLongLinesAfterABlank)
{
    EXPECT_EQ(WrapText("short", 100), "short");
    const QString longLine = QString(60, 'a') + ' ' + QString(60, 'b');
    // The 121-character line breaks at its only blank, which stays at the end of the first line
    // before the CRLF; a line without a blank stays whole past the width.
    EXPECT_EQ(WrapText(longLine, 100), QString(60, 'a') + " \r\n" + QString(60, 'b'));
    const QString unbreakable(150, 'x');
    EXPECT_EQ(WrapText(unbreakable, 100), unbreakable);
}

TEST(ColorDepth, Names)
{
    EXPECT_EQ(colorDepthText(1), "1 BPP (2 Colors, black & white)");
    EXPECT_EQ(colorDepthText(24), "24 BPP (16.7 Million Colors)");
    EXPECT_EQ(colorDepthText(32), "32 BPP (16.7 Million Colors + Alpha)");
    EXPECT_EQ(colorDepthText(12), "12 BPP");
    // The overload for image formats maps ARGB32 to 32 bits with alpha, and a format without
    // colour channels such as Alpha8 gives "Other".
    EXPECT_EQ(colorDepthText(QImage::Format_ARGB32), "32 BPP (16.7 Million Colors + Alpha)");
    // A grey picture has one channel of 8 or 16 bits.
    EXPECT_EQ(colorDepthText(QImage::Format_Grayscale8), "8 BPP (256 Colors)");
    EXPECT_EQ(colorDepthText(QImage::Format_Grayscale16), "16 BPP (65536 Colors)");
    EXPECT_EQ(colorDepthText(QImage::Format_Alpha8), "Other");
}

TEST(InfoTexts, LinesPerKind)
{
    ClipSourceInfo source;
    source.creatorName = "xclip";
    // Each info text joins its lines with CRLF in a fixed order: type, counts, creation, creator,
    // then the address line.
    EXPECT_EQ(textInfoText(false, 3, 11, "Creation: now", source),
              "Clip-Type: Plain Text\r\n3 Words\r\n11 Characters\r\nCreation: now\r\nCreator: xclip");
    EXPECT_EQ(fileListInfoText("3 Items (1 Folders, 2 Files)", 57, "1.18 MB", {}, "Creation: now", source),
              "Clip-Type: File-List\r\n3 Items (1 Folders, 2 Files)\r\nTotal Files Count: 57 Files\r\n"
              "Total Files Size: 1.18 MB\r\nCreation: now\r\nCreator: xclip");
    // With {1, 2}, two Left out lines come before the creation line, first for entries that are no
    // local files and then for names with a line break; with {} neither appears.
    EXPECT_EQ(fileListInfoText("1 Items (1 Folders, 0 Files)", 0, "0 B", {1, 2}, "Creation: now", source),
              "Clip-Type: File-List\r\n1 Items (1 Folders, 0 Files)\r\nTotal Files Count: 0 Files\r\n"
              "Total Files Size: 0 B\r\nLeft out: 1 entries that are no local files\r\n"
              "Left out: 2 names with a line break, which a File-Clip cannot hold\r\nCreation: now\r\nCreator: xclip");
    source.addressLine = "\r\nCreator URL: http://a/";
    EXPECT_TRUE(pictureInfoText({800, 600}, 100, "24 BPP (16.7 Million Colors)", "Creation: now", source)
                    .startsWith("Clip-Type: Picture\r\nWidth x Height: 800 x 600\r\nMemory Size: 100 B\r\n"));
    EXPECT_TRUE(pictureInfoText({1, 1}, 1, "x", "c", source).endsWith("Creator: xclip\r\nCreator URL: http://a/"));
}

}  // namespace
