#pragma once

#include <QByteArray>
#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>

// Reading a stored picture clip without decoding more of it than is shown (any thread).

// Whether the first bytes of a file are those of a PNG file: a file that is not one is
// known by them, before the rest is read.
inline constexpr qsizetype PngSignatureSize = 8;
bool IsPngFileStart(const QByteArray& firstBytes);
// Why a file whose first bytes are no PNG file's is refused.
inline const QString NotAPngFile = QStringLiteral("Not a PNG file");

// Why the bytes are not a whole PNG file (each chunk complete and matching its
// checksum, up to the end chunk); empty when they are. Nothing is decoded.
QString PngFileProblem(const QByteArray& bytes);

// The clip file's bytes when they are a whole PNG file; else empty, and the reason
// in the error.
QByteArray ReadPictureClipFile(const QString& path, QString& error);

struct ShownPicture {
    QImage shown;              // the picture fitted into the box, or the placeholder
    QSize size;                // the picture's own size
    bool placeholder = false;  // too big to decode: shown is a placeholder
};

// The clip's picture decoded at the size it is shown at: fitted into the box keeping
// its proportions (a smaller picture keeps its size); a placeholder of the box's size
// when it is too big to decode (platform::pictureDecodable). A null picture and the
// reason when the file cannot be read.
ShownPicture ReadShownPicture(const QString& path, QSize box, QString& error);

// A grey box of that size that names the picture's size.
QImage PicturePlaceholder(QSize box, QSize pictureSize);

// That area of the clip's picture as a PNG file; empty and the reason when the file
// cannot be read or the picture is too big to decode.
QByteArray EncodePictureArea(const QString& path, const QRect& area, QString& error);
