/*
 * Works out where a clip came from and formats the clip-information texts. clipSourceWindow picks
 * the window to credit. clipSourceOf turns the owner's program path and that window's caption into
 * a ClipSourceInfo, adding a page address when BrowserAddressSource can supply one. The info-text
 * functions join that source, the creation line and the clip's figures into lines separated by CR
 * LF. Word and character counts, wrapping and colour-depth names serve those texts.
 */
#include "clipboard-manager/clipsource.h"

#include "common/clipfiletext.h"
#include "common/vostrelcommon.h"
#include "platform/processes/processes.h"

#include <QDateTime>
#include <QLocale>
#include <QStringList>

// Returns what lies between the first two double quotes, or the whole text when it holds fewer
// than two; e.g. "a","b" gives a.
QString TextBetweenQuotes(const QString& text)
{
    const qsizetype first = text.indexOf(u'"');
    if (first < 0)
        return text;
    const qsizetype second = text.indexOf(u'"', first + 1);
    if (second < 0)
        return text;
    return text.mid(first + 1, second - first - 1);
}

QString GetChromeAddress(platform::WindowId window, BrowserAddressSource& browsers)
{
    return browsers.addressBarText(window);
}

QString GetBrowserUrlByDde(const QString& programFileName, BrowserAddressSource& browsers)
{
    // The star-separated literal splits into three program names; SkipEmptyParts drops the empty
    // pieces at both ends.
    static const QStringList ddeBrowsers = QStringLiteral("*firefox*iexplore*opera*").split(u'*', Qt::SkipEmptyParts);
    const QString service = platform::programFileName(programFileName);
    // Programs outside that list get no address and no query is sent.
    if (!ddeBrowsers.contains(service, Qt::CaseInsensitive))
        return {};
    return TextBetweenQuotes(browsers.windowInfoReply(service));
}

platform::WindowId clipSourceWindow(platform::DesktopWindows& desktop)
{
    const qint64 manager = desktop.windowManagerProcess();
    // A window whose process is not known is another program's.
    const auto ofAnotherProgram = [&desktop, manager](platform::WindowId window) {
        const qint64 process = desktop.windowProcess(window);
        // A process id of zero or less counts as unknown and so as another program's; windows of
        // the window manager or of this program's processes never count.
        return process <= 0 || (process != manager && !desktop.processOfOurPrograms(process));
    };
    const platform::WindowId front = desktop.foregroundWindow();
    // With no window manager only the foreground window can be credited, and 0 stands for none.
    if (!desktop.windowManagerRuns())
        return front != 0 && ofAnotherProgram(front) ? front : 0;
    const QList<platform::WindowId> clients = desktop.clientWindows();
    if (clients.contains(front) && ofAnotherProgram(front))
        return front;
    // Otherwise the client list is searched from its end, and the first window of another program
    // wins.
    for (auto window = clients.crbegin(); window != clients.crend(); ++window) {
        if (ofAnotherProgram(*window))
            return *window;
    }
    return 0;
}

ClipSourceInfo clipSourceOf(const QString& ownerProgramPath, const QString& foregroundCaption,
                        platform::WindowId foregroundWindow, BrowserAddressSource& browsers)
{
    ClipSourceInfo source;
    if (!ownerProgramPath.isEmpty()) {
        // Only the file name after the last slash is kept as the creator.
        const QString name = ownerProgramPath.section(u'/', -1);
        source.creator = name;
        source.creatorName = name;
        static const QString chrome = platform::programFileName(QStringLiteral("chrome.exe"));
        // One program is asked through its address bar, the others through the window-info reply;
        // both names pass through programFileName before they are compared.
        QString address = platform::programFileName(name).compare(chrome, Qt::CaseInsensitive) == 0
                              ? GetChromeAddress(foregroundWindow, browsers)
                              : GetBrowserUrlByDde(name, browsers);
        address = ClipFileText::TrimBlanksAndControls(address);
        if (!address.isEmpty() && !address.left(4).toLower().startsWith(QLatin1String("http")))
            address = QStringLiteral("http://") + address;
        if (!address.isEmpty()) {
            source.pageAddress = address;
            // Wrapped at 100 columns and starting on a new line, so it can be appended straight
            // after the creator name.
            source.addressLine = QStringLiteral("\r\nCreator URL: ") + WrapText(address, 100);
        }
    }
    const QString caption = ClipFileText::TrimBlanksAndControls(foregroundCaption);
    // An empty or blank caption falls back to the unknown-window text.
    source.windowCaption = caption.isEmpty() ? ClipFiles::UnknownWindowCaption : caption;
    return source;
}

bool IsWordDelimiter(QChar c)
{
    static const QString punctuation = QStringLiteral(" (),./:;?\\");
    // Control codes up to 31 and the listed punctuation split words; the space is in the list.
    return c.unicode() <= 31 || punctuation.contains(c);
}

int CountWords(const QString& text)
{
    int words = 0;
    bool inWord = false;
    for (const QChar c : text) {
        const bool delimiter = IsWordDelimiter(c);
        // A word is counted at its first non-delimiter; e.g. "a, b" counts two.
        if (!delimiter && !inWord)
            ++words;
        inWord = !delimiter;
    }
    return words;
}

int CountCharacters(const QString& text)
{
    // Only codes above 32 count, so spaces and control characters are left out.
    return int(std::count_if(text.begin(), text.end(), [](QChar c) { return c.unicode() > 32; }));
}

QString WrapText(const QString& text, int maxColumns)
{
    QString result;
    QString line;
    qsizetype lastBreak = -1;
    for (const QChar c : text) {
        line.append(c);
        // lastBreak is the length up to and including the break character, so the break stays at
        // the end of the line it ends.
        if (c == u' ' || c == u'-' || c == u'\t')
            lastBreak = line.size();
        // A line breaks only once it exceeds maxColumns and holds a break point, so a longer run
        // with none stays whole; with 5 columns "ab cd ef" gives "ab cd " then "ef".
        if (line.size() > maxColumns && lastBreak > 0) {
            result += line.left(lastBreak) + QStringLiteral("\r\n");
            line = line.mid(lastBreak);
            lastBreak = -1;
        }
    }
    return result + line;
}

QString colorDepthText(int bitsPerPixel)
{
    switch (bitsPerPixel) {
    case 1: return QStringLiteral("1 BPP (2 Colors, black & white)");
    case 4: return QStringLiteral("4 BPP (16 Colors)");
    case 8: return QStringLiteral("8 BPP (256 Colors)");
    case 15: return QStringLiteral("15 BPP (32768 Colors)");
    case 16: return QStringLiteral("16 BPP (65536 Colors)");
    case 24: return QStringLiteral("24 BPP (16.7 Million Colors)");
    case 32: return QStringLiteral("32 BPP (16.7 Million Colors + Alpha)");
    // Depths without a name of their own read as the bare number, e.g. "2 BPP".
    default: return QString::number(bitsPerPixel) + QStringLiteral(" BPP");
    }
}

QString colorDepthText(QImage::Format format)
{
    switch (format) {
    case QImage::Format_Mono:
    case QImage::Format_MonoLSB: return colorDepthText(1);
    case QImage::Format_Indexed8:
    case QImage::Format_Grayscale8: return colorDepthText(8);
    case QImage::Format_RGB555: return colorDepthText(15);
    case QImage::Format_RGB16:
    case QImage::Format_Grayscale16: return colorDepthText(16);
    case QImage::Format_RGB888:
    case QImage::Format_BGR888: return colorDepthText(24);
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
    case QImage::Format_RGBX8888:
    case QImage::Format_RGBA8888:
    case QImage::Format_RGBA8888_Premultiplied: return colorDepthText(32);
    // Formats not listed get "Other" rather than a number.
    default: return QStringLiteral("Other");
    }
}

QString creationLine(const QDateTime& moment)
{
    const QLocale locale;
    QString longTime = locale.timeFormat(QLocale::LongFormat);
    // The system's long time format names no time zone.
    longTime.remove(u't').replace(QStringLiteral("  "), QStringLiteral(" "));
    // E.g. a long format "HH:mm:ss t" loses its t and is trimmed to "HH:mm:ss".
    return QStringLiteral("Creation: ") + locale.toString(moment.date(), QLocale::ShortFormat) + u' '
           + locale.toString(moment.time(), longTime.trimmed());
}

namespace {

QString joinedLines(const QStringList& lines)
{
    // Lines are joined with CR LF, with none after the last one.
    return lines.join(QStringLiteral("\r\n"));
}

}  // namespace

QString pictureInfoText(const QSize& size, qint64 memorySize, const QString& colorDepth, const QString& creation,
                        const ClipSourceInfo& source)
{
    return joinedLines({QStringLiteral("Clip-Type: Picture"),
                        QStringLiteral("Width x Height: %1 x %2").arg(size.width()).arg(size.height()),
                        QStringLiteral("Memory Size: ") + VostrelCommon::FormatSize(memorySize),
                        QStringLiteral("Color Depth: ") + colorDepth, creation,
                        QStringLiteral("Creator: ") + source.creatorName + source.addressLine});
}

QString fileListInfoText(const QString& summary, qint32 fileCount, const QString& sizeText,
                         const FileListLeftOut& leftOut, const QString& creation, const ClipSourceInfo& source)
{
    QStringList lines{QStringLiteral("Clip-Type: File-List"), summary,
                      QStringLiteral("Total Files Count: %1 Files").arg(fileCount),
                      QStringLiteral("Total Files Size: ") + sizeText};
    // Each left-out line appears only when its count is above zero.
    if (leftOut.notLocal > 0)
        lines.append(QStringLiteral("Left out: %1 entries that are no local files").arg(leftOut.notLocal));
    if (leftOut.withLineBreak > 0)
        lines.append(QStringLiteral("Left out: %1 names with a line break, which a File-Clip cannot hold")
                         .arg(leftOut.withLineBreak));
    // No address line here, unlike the picture and text infos.
    lines << creation << QStringLiteral("Creator: ") + source.creatorName;
    return joinedLines(lines);
}

QString textInfoText(bool rich, int words, int characters, const QString& creation, const ClipSourceInfo& source)
{
    return joinedLines({rich ? QStringLiteral("Clip-Type: Rich Text") : QStringLiteral("Clip-Type: Plain Text"),
                        QStringLiteral("%1 Words").arg(words), QStringLiteral("%1 Characters").arg(characters),
                        creation, QStringLiteral("Creator: ") + source.creatorName + source.addressLine});
}
