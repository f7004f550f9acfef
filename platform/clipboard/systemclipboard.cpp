#include "platform/clipboard/systemclipboard.h"

#include "platform/clipboard/clipboardformats.h"
#include "platform/clipboard/x11clipboardreader.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace platform {

SystemClipboard::SystemClipboard(QObject* parent) : Clipboard(parent), reader_(new X11ClipboardReader({}, this))
{
    // The snapshot arrives queued, so a change never runs inside the code that caused it.
    connect(reader_, &X11ClipboardReader::snapshotRead, this, [this](const ClipboardSnapshot& snapshot) {
        snapshot_ = snapshot;
        contentKnown_ = true;
        emit changed();
    });
}

SystemClipboard::~SystemClipboard() = default;

bool SystemClipboard::open()
{
    return reader_->connected();
}

void SystemClipboard::close() {}

bool SystemClipboard::hasFormat(ClipboardFormat format) const
{
    return snapshot_.offered.contains(format);
}

QString SystemClipboard::text() const
{
    return snapshot_.content.text.value_or(QString());
}

QByteArray SystemClipboard::richText() const
{
    return snapshot_.content.richText.value_or(QByteArray());
}

QByteArray SystemClipboard::nativeRichText() const
{
    return snapshot_.content.nativeRichText.value_or(QByteArray());
}

QImage SystemClipboard::image() const
{
    return snapshot_.content.image.value_or(QImage());
}

std::optional<int> SystemClipboard::declaredBitDepth() const
{
    return snapshot_.declaredBitDepth;
}

QStringList SystemClipboard::files() const
{
    return snapshot_.content.files.value_or(QStringList());
}

bool SystemClipboard::readFailed() const
{
    return snapshot_.readFailed;
}

QString SystemClipboard::pictureProblem() const
{
    return snapshot_.pictureProblem;
}

void SystemClipboard::setContent(const ClipboardContent& content)
{
    auto* data = new QMimeData;
    if (content.text)
        data->setText(*content.text);
    if (content.richText) {
        data->setData(QStringLiteral("text/rtf"), *content.richText);
        data->setData(QStringLiteral("application/rtf"), *content.richText);
    }
    if (content.nativeRichText)
        data->setData(QString::fromLatin1(nativeRichTextTarget), *content.nativeRichText);
    if (content.image) {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        content.image->save(&buffer, "PNG");
        data->setData(QStringLiteral("image/png"), png);
    }
    if (content.png)
        data->setData(QStringLiteral("image/png"), *content.png);
    if (content.files) {
        const QByteArray uris = uriListOf(*content.files);
        data->setData(QStringLiteral("text/uri-list"), uris);
        data->setData(QStringLiteral("x-special/gnome-copied-files"), "copy\n" + QByteArray(uris).replace("\r\n", "\n").trimmed());
    }
    if (content.marker)
        data->setData(QString::fromLatin1(markerTargetName), QByteArray(markerSize, '\0'));
    QGuiApplication::clipboard()->setMimeData(data, QClipboard::Clipboard);
}

void SystemClipboard::clear()
{
    QGuiApplication::clipboard()->clear(QClipboard::Clipboard);
}

}  // namespace platform
