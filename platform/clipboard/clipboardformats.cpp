/*
 * Maps the clipboard kinds to the X11 targets that carry them and converts data between those
 * targets and the program's own forms: line endings of plain text, file lists as URI lists in both
 * directions, the raster targets worth reading and the bit depth in a BMP header. holdsNothing
 * asks a Clipboard about each kind in turn. The other functions work only on bytes and target
 * names, and the read plan and snapshot code call them. The order in targetsOf decides which
 * target of a kind is read first.
 */
#include "platform/clipboard/clipboardformats.h"

#include "platform/codepage/codepage.h"

#include <QImageReader>
#include <QUrl>
#include <QtEndian>

namespace platform {

// The Marker kind is not in the loop, so a clip that offers only the marker counts as holding
// nothing. The secret check comes first, so a secret clip counts as empty whatever it offers.
bool holdsNothing(const Clipboard& clipboard)
{
    if (clipboard.markedSecret())
        return true;
    for (const ClipboardFormat format :
         {ClipboardFormat::Text, ClipboardFormat::RichText, ClipboardFormat::NativeRichText, ClipboardFormat::Bitmap,
          ClipboardFormat::Metafile, ClipboardFormat::Tiff, ClipboardFormat::Gif, ClipboardFormat::FileDrop}) {
        if (clipboard.hasFormat(format))
            return false;
    }
    return true;
}

// CR LF must be replaced before a lone CR: in the other order "a\r\nb" would become "a\n\nb", with
// an empty line between.
QString x11PlainText(QString text)
{
    // A lone CR ends a line in our texts as well.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

// Within each list the order is the reading preference. For text, the UTF-8 targets come before
// "STRING", which textOfTarget decodes as Latin-1. The final return is reached only for a value
// outside the enum.
QStringList targetsOf(ClipboardFormat format)
{
    switch (format) {
    case ClipboardFormat::Text:
        return {QStringLiteral("text/plain;charset=utf-8"), QStringLiteral("UTF8_STRING"),
                QStringLiteral("text/plain"), QStringLiteral("STRING"), QStringLiteral("TEXT")};
    case ClipboardFormat::RichText:
        return {QStringLiteral("text/rtf"), QStringLiteral("application/rtf"), QStringLiteral("text/richtext")};
    case ClipboardFormat::NativeRichText:
        return {QString::fromLatin1(nativeRichTextTarget)};
    case ClipboardFormat::Bitmap:
        return {QStringLiteral("image/png"), QStringLiteral("image/bmp"), QStringLiteral("image/jpeg")};
    case ClipboardFormat::Metafile:
        return {QStringLiteral("image/x-wmf"), QStringLiteral("image/x-emf"), QStringLiteral("image/svg+xml")};
    case ClipboardFormat::Tiff:
        return {QStringLiteral("image/tiff")};
    case ClipboardFormat::Gif:
        return {QStringLiteral("image/gif")};
    case ClipboardFormat::FileDrop:
        return {QStringLiteral("text/uri-list"), QStringLiteral("x-special/gnome-copied-files")};
    case ClipboardFormat::Marker:
        return {QString::fromLatin1(markerTargetName)};
    }
    return {};
}

// Example: offered {"image/gif", "image/webp", "image/png"} gives "image/png" first, then
// "image/webp" only if Qt's image reader lists that type. "image/gif" is left out even where Qt
// decodes it, because GIF is a kind of its own. The contains check keeps a target from the first
// list from being added twice.
QStringList rasterTargets(const QStringList& offered)
{
    QStringList result;
    for (const QString& target : targetsOf(ClipboardFormat::Bitmap)) {
        if (offered.contains(target))
            result.append(target);
    }
    const QStringList excluded = targetsOf(ClipboardFormat::Metafile) + targetsOf(ClipboardFormat::Tiff)
                                 + targetsOf(ClipboardFormat::Gif);
    const QList<QByteArray> decodable = QImageReader::supportedMimeTypes();
    for (const QString& target : offered) {
        if (target.startsWith(QLatin1String("image/")) && !result.contains(target) && !excluded.contains(target)
            && decodable.contains(target.toLatin1()))
            result.append(target);
    }
    return result;
}

namespace {

// The local path of a file URI; nothing for any other entry. The path keeps the
// bytes of the name, also where they are not UTF-8.
std::optional<QString> localPathOf(const QByteArray& entry)
{
    // Bytes beyond ASCII that an owner left unencoded are taken as bytes too.
    QByteArray encoded;
    encoded.reserve(entry.size());
    // Each byte of 0x80 or above becomes upper-case %XX (a raw 0xE9 becomes "%E9"), so that strict
    // parsing accepts the entry instead of rejecting it.
    for (const char byte : entry) {
        if (static_cast<unsigned char>(byte) >= 0x80)
            encoded += '%' + QByteArray::number(static_cast<unsigned char>(byte), 16).toUpper();
        else
            encoded += byte;
    }
    // In StrictMode a malformed entry makes the URL invalid, so it counts as not local rather than
    // being guessed at.
    QUrl url = QUrl::fromEncoded(encoded, QUrl::StrictMode);
    if (!url.isValid() || !url.isLocalFile())
        return std::nullopt;
    // Some programs name this machine so: file://localhost/a is the file /a.
    if (url.host().compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        url.setHost(QString());
    // The path is percent-decoded back to the raw name bytes to test them. A valid UTF-8 name goes
    // through QUrl's own conversion; any other name is read from its bytes by decodeAnsi.
    const QByteArray name = QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
    if (isValidUtf8(name))
        return url.toLocalFile();
    return decodeAnsi(name);
}

std::optional<FileListEntries> localFilesOf(const QList<QByteArray>& entries)
{
    FileListEntries list;
    for (const QByteArray& raw : entries) {
        // Trimming also drops the CR of CR LF line ends, because the callers split on LF alone.
        // Empty lines and '#' comment lines count neither as files nor as not local.
        const QByteArray entry = raw.trimmed();
        if (entry.isEmpty() || entry.startsWith('#'))
            continue;
        if (const std::optional<QString> path = localPathOf(entry))
            list.files.append(*path);
        else
            ++list.notLocal;
    }
    // A list without a single local file gives nothing, even when it counted non-local entries.
    if (list.files.isEmpty())
        return std::nullopt;
    return list;
}

}  // namespace

std::optional<FileListEntries> filesFromUriList(const QByteArray& uriList)
{
    return localFilesOf(uriList.split('\n'));
}

std::optional<FileListEntries> filesFromGnomeCopiedFiles(const QByteArray& data)
{
    QList<QByteArray> lines = data.split('\n');
    if (lines.isEmpty())
        return std::nullopt;
    // After trimming, the first line must be exactly "copy" or "cut"; anything else rejects the
    // whole data.
    const QByteArray action = lines.takeFirst().trimmed();
    if (action != "copy" && action != "cut")
        return std::nullopt;
    return localFilesOf(lines);
}

QByteArray uriListOf(const QStringList& files)
{
    QByteArray list;
    for (const QString& file : files) {
        // When a name's bytes equal its UTF-8 form, QUrl encodes it. Otherwise the bytes from
        // fileNameBytes are percent-encoded by hand, with '/' left as it is, so a reader gets back
        // the exact bytes. Every entry ends with CR LF.
        const QByteArray name = fileNameBytes(file);
        if (name == file.toUtf8())
            list += QUrl::fromLocalFile(file).toEncoded() + "\r\n";
        else
            list += "file://" + name.toPercentEncoding("/") + "\r\n";
    }
    return list;
}

std::optional<int> bmpBitDepth(const QByteArray& bmp)
{
    // File header (14 bytes), then an info header whose bit count sits at offset 14.
    constexpr int fileHeader = 14;
    // At least 30 bytes are needed: 14 of the file header and 16 of the info header, which is
    // enough for its bit count. A 40-byte info header keeps the count at header offset 14 (file
    // offset 28); the 12-byte core header keeps it at offset 10 (file offset 24).
    if (bmp.size() < fileHeader + 16 || !bmp.startsWith("BM"))
        return std::nullopt;
    const auto* header = reinterpret_cast<const uchar*>(bmp.constData()) + fileHeader;
    const quint32 headerSize = qFromLittleEndian<quint32>(header);
    const int bitCountOffset = headerSize == 12 ? 10 : 14;  // the old OS/2 core header is shorter
    return int(qFromLittleEndian<quint16>(header + bitCountOffset));
}

}  // namespace platform
