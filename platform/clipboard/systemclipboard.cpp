#include "platform/clipboard/systemclipboard.h"

#include "platform/clipboard/clipboardformats.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace platform {

SystemClipboard::SystemClipboard(QObject* parent) : Clipboard(parent)
{
    // Notices are queued, so a change never runs inside the code that caused it.
    connect(QGuiApplication::clipboard(), &QClipboard::changed, this,
            [this](QClipboard::Mode mode) {
                if (mode == QClipboard::Clipboard)
                    emit changed();
            },
            Qt::QueuedConnection);
}

bool SystemClipboard::open()
{
    return QGuiApplication::clipboard() != nullptr;
}

void SystemClipboard::close() {}

const QMimeData* SystemClipboard::offer() const
{
    return QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
}

QStringList SystemClipboard::offeredTargets() const
{
    const QMimeData* data = offer();
    return data ? data->formats() : QStringList();
}

QByteArray SystemClipboard::firstOffered(ClipboardFormat format) const
{
    const QMimeData* data = offer();
    if (!data)
        return {};
    const QStringList offered = data->formats();
    for (const QString& target : targetsOf(format)) {
        if (offered.contains(target))
            return data->data(target);
    }
    return {};
}

bool SystemClipboard::hasFormat(ClipboardFormat format) const
{
    const QStringList offered = offeredTargets();
    switch (format) {
    case ClipboardFormat::Bitmap:
        return !rasterTargets(offered).isEmpty();
    case ClipboardFormat::FileDrop:
        return !files().isEmpty();
    default:
        for (const QString& target : targetsOf(format)) {
            if (offered.contains(target))
                return true;
        }
        return false;
    }
}

QString SystemClipboard::text() const
{
    // Qt makes a text of a list of addresses too; only real text targets count.
    const QMimeData* data = offer();
    return data && hasFormat(ClipboardFormat::Text) ? data->text() : QString();
}

QByteArray SystemClipboard::richText() const
{
    return firstOffered(ClipboardFormat::RichText);
}

QByteArray SystemClipboard::nativeRichText() const
{
    return firstOffered(ClipboardFormat::NativeRichText);
}

QImage SystemClipboard::image() const
{
    const QMimeData* data = offer();
    if (!data)
        return {};
    for (const QString& target : rasterTargets(data->formats())) {
        QImage picture = QImage::fromData(data->data(target));
        if (!picture.isNull())
            return picture;
    }
    return {};
}

std::optional<int> SystemClipboard::declaredBitDepth() const
{
    const QMimeData* data = offer();
    if (!data || !data->formats().contains(QLatin1String("image/bmp")))
        return std::nullopt;
    return bmpBitDepth(data->data(QStringLiteral("image/bmp")));
}

QStringList SystemClipboard::files() const
{
    const QMimeData* data = offer();
    if (!data)
        return {};
    const QStringList offered = data->formats();
    if (offered.contains(QLatin1String("text/uri-list"))) {
        if (auto files = filesFromUriList(data->data(QStringLiteral("text/uri-list"))))
            return *files;
    }
    if (offered.contains(QLatin1String("x-special/gnome-copied-files"))) {
        if (auto files = filesFromGnomeCopiedFiles(data->data(QStringLiteral("x-special/gnome-copied-files"))))
            return *files;
    }
    return {};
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
