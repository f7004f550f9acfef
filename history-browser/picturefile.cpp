/*
 * Reads stored picture clips from any thread and checks PNG files without decoding them. Every
 * read failure goes through ReadError, so callers get one message naming the clip, its path and
 * the reason. ReadPictureClipFile hands back the file's bytes only once PngFileProblem has walked
 * all of its chunks. ReadShownPicture and EncodePictureArea decode only what is needed: a
 * downscaled picture, or just the requested area. A picture that platform::pictureDecodable
 * refuses becomes a grey placeholder.
 */
#include "history-browser/picturefile.h"

#include "platform/folders/folders.h"
#include "platform/pictures/picturedecoding.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QtEndian>

#include <array>

namespace {

const QString UnreadableClip = QStringLiteral("The Image Clip could not be read:\r\n\r\n");

QString ReadError(const QString& path, const QString& reason)
{
    return UnreadableClip + path + QStringLiteral("\r\n\r\n") + reason;
}

// The clip's file opened for reading; false, with the message, when it cannot be.
bool OpenPictureClip(QFile& file, const QString& path, QString& error)
{
    // The reason is filled by platform::openRegularFile and is only put into the message when
    // opening fails.
    QString reason;
    if (platform::openRegularFile(file, path, &reason))
        return true;
    error = ReadError(path, reason);
    return false;
}

quint32 Crc32(const char* data, qsizetype size)
{
    // The table for the CRC-32 that PNG chunks carry is built once, on the first call, and reused
    // by every later checksum.
    static const std::array<quint32, 256> table = [] {
        std::array<quint32, 256> values{};
        for (quint32 n = 0; n < 256; ++n) {
            quint32 c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            values[n] = c;
        }
        return values;
    }();
    quint32 crc = 0xFFFFFFFFu;
    for (qsizetype i = 0; i < size; ++i)
        crc = table[(crc ^ quint8(data[i])) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

}  // namespace

bool IsPngFileStart(const QByteArray& firstBytes)
{
    static const QByteArray signature("\x89PNG\r\n\x1a\n", PngSignatureSize);
    return firstBytes.startsWith(signature);
}

QString PngFileProblem(const QByteArray& bytes)
{
    if (!IsPngFileStart(bytes))
        return NotAPngFile;
    qsizetype at = PngSignatureSize;
    bool header = true;
    // Each chunk is a 4-byte length, a 4-byte type, the data and a 4-byte checksum over type and
    // data, so 12 bytes plus the length. For example, a 13-byte header chunk takes 25 bytes and
    // moves the position from 8 to 33.
    while (at + 12 <= bytes.size()) {
        const quint32 length = qFromBigEndian<quint32>(bytes.constData() + at);
        // A length that runs past the end of the bytes leaves the loop, so truncated data is
        // reported as incomplete rather than read out of range.
        if (length > quint32(bytes.size() - at - 12))
            break;
        const char* type = bytes.constData() + at + 4;
        // Only the first chunk is checked for the header type; header is cleared straight after.
        if (header && QByteArray(type, 4) != "IHDR")
            return QStringLiteral("The PNG file has no header");
        header = false;
        const quint32 stored = qFromBigEndian<quint32>(bytes.constData() + at + 8 + length);
        if (Crc32(type, qsizetype(length) + 4) != stored)
            return QStringLiteral("The PNG file is damaged");
        at += 12 + qsizetype(length);
        // Reading stops at the end chunk, so any bytes after it are neither checked nor refused.
        if (QByteArray(type, 4) == "IEND")
            return {};
    }
    return QStringLiteral("The PNG file is incomplete");
}

QByteArray ReadPictureClipFile(const QString& path, QString& error)
{
    QString reason;
    // A file that is no PNG file is known by its first bytes, not read whole first.
    const std::optional<platform::FileStart> start = platform::readRegularFileStart(path, PngSignatureSize, &reason);
    if (start && !IsPngFileStart(start->bytes)) {
        error = ReadError(path, NotAPngFile);
        return {};
    }
    // When readRegularFileStart failed, the whole file is not read, and the reason from that first
    // attempt goes into the error.
    std::optional<QByteArray> read = start ? platform::readRegularFile(path, &reason) : std::nullopt;
    if (!read) {
        error = ReadError(path, reason);
        return {};
    }
    QByteArray bytes = std::move(*read);
    if (const QString problem = PngFileProblem(bytes); !problem.isEmpty()) {
        error = ReadError(path, problem);
        return {};
    }
    return bytes;
}

ShownPicture ReadShownPicture(const QString& path, QSize box, QString& error)
{
    QFile file;
    if (!OpenPictureClip(file, path, error))
        return {};
    QImageReader reader(&file, "png");
    ShownPicture picture;
    picture.size = reader.size();
    if (!picture.size.isValid() || picture.size.isEmpty()) {
        error = ReadError(path, reader.errorString());
        return {};
    }
    if (!platform::pictureDecodable(picture.size, reader.imageFormat())) {
        picture.placeholder = true;
        picture.shown = PicturePlaceholder(box, picture.size);
        return picture;
    }
    // Only a picture bigger than the box is scaled down. The 1-by-1 floor keeps a thin picture
    // from scaling to zero; for example, 4000x10 into a 200x200 box becomes 200x1 instead of
    // 200x0.
    if (picture.size.width() > box.width() || picture.size.height() > box.height())
        reader.setScaledSize(picture.size.scaled(box, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
    QString reason;
    picture.shown = platform::readBoundedPicture(reader, &reason);
    if (picture.shown.isNull()) {
        error = ReadError(path, reason);
        return {};
    }
    return picture;
}

QImage PicturePlaceholder(QSize box, QSize pictureSize)
{
    QImage placeholder(box.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    placeholder.fill(QColor(128, 128, 128));
    QPainter painter(&placeholder);
    painter.setPen(Qt::white);
    painter.drawText(placeholder.rect(), Qt::AlignCenter | Qt::TextWordWrap,
                     QStringLiteral("%1x%2").arg(pictureSize.width()).arg(pictureSize.height()));
    return placeholder;
}

QByteArray EncodePictureArea(const QString& path, const QRect& area, QString& error)
{
    QFile file;
    if (!OpenPictureClip(file, path, error))
        return {};
    QImageReader reader(&file, "png");
    const QSize size = reader.size();
    const QRect inside = area.intersected(QRect(QPoint(0, 0), size));
    // An area wholly outside the picture, or an unreadable size that gives an empty rectangle,
    // ends here with the reader's error.
    if (inside.isEmpty()) {
        error = ReadError(path, reader.errorString());
        return {};
    }
    // The clip rectangle is only set when part of the picture is cut away; for the whole picture
    // the reader decodes it plainly.
    if (inside != QRect(QPoint(0, 0), size))
        reader.setClipRect(inside);
    QString reason;
    const QImage picture = platform::readBoundedPicture(reader, &reason);
    if (picture.isNull()) {
        error = ReadError(path, reason);
        return {};
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(picture)) {
        error = ReadError(path, writer.errorString());
        return {};
    }
    return png;
}
