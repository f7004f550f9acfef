#pragma once

#include "common/clipfiles.h"
#include "platform/x11/desktopwindows.h"

#include <QDateTime>
#include <QImage>
#include <QString>

// Where a clip came from, and the clip information text of the clip-info balloon.

// Asks web browsers for the address of the page they show. The desktop offers no
// such source on Linux (no DDE conversations, no address-bar child windows), so the
// program's source answers nothing; tests give addresses through a fake.
class BrowserAddressSource {
public:
    virtual ~BrowserAddressSource() = default;
    // The text of the window's address-bar child, empty when it has none.
    virtual QString addressBarText(platform::WindowId window) = 0;
    // The reply of a browser's "WWW_GetWindowInfo" conversation, empty when none.
    virtual QString windowInfoReply(const QString& service) = 0;
};

class NoBrowserAddresses : public BrowserAddressSource {
public:
    QString addressBarText(platform::WindowId) override { return {}; }
    QString windowInfoReply(const QString&) override { return {}; }
};

QString GetChromeAddress(platform::WindowId window, BrowserAddressSource& browsers);
QString GetBrowserUrlByDde(const QString& programFileName, BrowserAddressSource& browsers);
QString TextBetweenQuotes(const QString& text);

// The window a clip came from: the window in front, unless it is a window of our
// programs (the viewer, a message of the history browser) or of the window manager
// itself (its prompts), or, while a window manager runs, none of its clients (such as
// the window it names on the root window). Then it is the client of another program
// that the manager stacks highest, which was in front before ours came. Without a
// window manager nothing tells which window that was: 0, the unknown source.
platform::WindowId clipSourceWindow(platform::DesktopWindows& desktop);

struct ClipSourceInfo {
    QString creator = ClipFiles::UnknownCreator;  // program file name, or "UNKNOWN"
    QString windowCaption;                        // trimmed, or "[Unknown]"
    QString pageAddress = ClipFiles::UnknownAddress;
    QString creatorName;  // the program's file name as the information text shows it
    QString addressLine;  // "\r\nCreator URL: ..." when there is an address
};

// The source of a clip from the path of the program that owns the clipboard (empty
// when unknown), the caption of the window in front and, for browsers, the page.
ClipSourceInfo clipSourceOf(const QString& ownerProgramPath, const QString& foregroundCaption,
                        platform::WindowId foregroundWindow, BrowserAddressSource& browsers);

bool IsWordDelimiter(QChar c);
int CountWords(const QString& text);
int CountCharacters(const QString& text);

// The system's text wrapping: a line longer than maxColumns is broken with CR LF
// after its last blank, hyphen or tab within reach.
QString WrapText(const QString& text, int maxColumns);

// "Color Depth" of a picture: from the bit count the clipboard declared, else from
// the pixel format of the picture shown.
QString colorDepthText(int bitsPerPixel);
QString colorDepthText(QImage::Format format);

// "Creation: " and the moment in the user's short date and long time format.
QString creationLine(const QDateTime& moment);

QString pictureInfoText(const QSize& size, qint64 memorySize, const QString& colorDepth, const QString& creation,
                        const ClipSourceInfo& source);
// What a file-list clip could not keep of the clipboard's list: entries that name
// no local file, and names with a line break, which a clip file cannot hold.
struct FileListLeftOut {
    int notLocal = 0;
    int withLineBreak = 0;
};
// The lines of a file list's information; what was left out gets a line of its own.
QString fileListInfoText(const QString& summary, qint32 fileCount, const QString& sizeText,
                         const FileListLeftOut& leftOut, const QString& creation, const ClipSourceInfo& source);
QString textInfoText(bool rich, int words, int characters, const QString& creation, const ClipSourceInfo& source);
