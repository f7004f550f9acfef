#include "platform/clipboard/systemclipboard.h"

#include "platform/clipboard/clipboardformats.h"
#include "platform/clipboard/x11clipboardreader.h"
#include "platform/memory/heaptrim.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace platform {

namespace {

// A clip whose memory is worth handing back to the system once it is freed.
bool isBig(const ClipboardContent& content)
{
    constexpr qint64 big = 1 << 20;
    qint64 bytes = content.text.value_or(QString()).size() * qint64(sizeof(QChar));
    bytes += content.richText.value_or(QByteArray()).size() + content.nativeRichText.value_or(QByteArray()).size();
    bytes += content.image.value_or(QImage()).sizeInBytes();
    return bytes >= big;
}

}  // namespace

SystemClipboard::SystemClipboard(QObject* parent, Reading reading)
    : Clipboard(parent), reader_(new X11ClipboardReader({}, this, reading)), reading_(reading)
{
    // The snapshot arrives queued, so a change never runs inside the code that caused it.
    connect(reader_, &X11ClipboardReader::snapshotRead, this, [this](const ClipboardSnapshot& snapshot) {
        const bool tookEffect = takeEffectUnlessHeld([this, snapshot] {
            if (isBig(snapshot_.content) || isBig(snapshot.content))
                trimHeapWhenQuiet();
            snapshot_ = snapshot;
            contentKnown_ = true;
        });
        if (tookEffect)
            emit changed();
    });
    // The content read last is of no use any more: its memory goes, unless it is held.
    connect(reader_, &X11ClipboardReader::ownerChanged, this, [this] {
        const bool tookEffect = takeEffectUnlessHeld([this] {
            if (isBig(snapshot_.content))
                trimHeapWhenQuiet();
            snapshot_ = {};
            known_ = Known::Nothing;
        });
        if (tookEffect)
            emit changed();
    });
}

SystemClipboard::~SystemClipboard() = default;

int SystemClipboard::readsMade() const
{
    return reader_->readsMade();
}

void SystemClipboard::bringUpToDate(ReadPlan::Depth depth) const
{
    if (reading_ != Reading::OnDemand || known_ == Known::Content
        || (known_ == Known::Availability && depth == ReadPlan::Depth::Availability))
        return;
    known_ = depth == ReadPlan::Depth::Content ? Known::Content : Known::Availability;
    contentKnown_ = true;
    const QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard->ownsClipboard()) {
        snapshot_ = reader_->connected() ? reader_->readNow(depth) : ClipboardSnapshot{};
        return;
    }
    // Our own content: the reader's read would wait for this very thread to answer.
    ClipboardTransfer transfer;
    if (const QMimeData* data = clipboard->mimeData(QClipboard::Clipboard)) {
        transfer.hasOwner = true;
        transfer.offered = data->formats();
        const ReadPlan plan(transfer.offered, depth);
        while (const auto target = plan.next(transfer.fetched))
            transfer.fetched.insert(*target, data->data(*target));
    }
    snapshot_ = snapshotOf(transfer);
}

bool SystemClipboard::open()
{
    return reader_->connected();
}

void SystemClipboard::close() {}

bool SystemClipboard::hasFormat(ClipboardFormat format) const
{
    bringUpToDate(ReadPlan::Depth::Availability);
    return snapshot_.offered.contains(format);
}

QString SystemClipboard::text() const
{
    bringUpToDate(ReadPlan::Depth::Content);
    return snapshot_.content.text.value_or(QString());
}

QByteArray SystemClipboard::richText() const
{
    bringUpToDate(ReadPlan::Depth::Content);
    return snapshot_.content.richText.value_or(QByteArray());
}

QByteArray SystemClipboard::nativeRichText() const
{
    bringUpToDate(ReadPlan::Depth::Content);
    return snapshot_.content.nativeRichText.value_or(QByteArray());
}

QImage SystemClipboard::image() const
{
    bringUpToDate(ReadPlan::Depth::Content);
    return snapshot_.content.image.value_or(QImage());
}

std::optional<int> SystemClipboard::declaredBitDepth() const
{
    bringUpToDate(ReadPlan::Depth::Content);
    return snapshot_.declaredBitDepth;
}

QStringList SystemClipboard::files() const
{
    bringUpToDate(ReadPlan::Depth::Content);
    return snapshot_.content.files.value_or(QStringList());
}

bool SystemClipboard::readFailed() const
{
    bringUpToDate(ReadPlan::Depth::Content);
    return snapshot_.readFailed;
}

QString SystemClipboard::pictureProblem() const
{
    bringUpToDate(ReadPlan::Depth::Content);
    return snapshot_.pictureProblem;
}

bool SystemClipboard::markedSecret() const
{
    bringUpToDate(ReadPlan::Depth::Availability);
    return snapshot_.markedSecret;
}

void SystemClipboard::setContent(const ClipboardContent& content)
{
    known_ = Known::Nothing;
    auto* data = new QMimeData;
    if (content.text)
        data->setText(x11PlainText(*content.text));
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
    known_ = Known::Nothing;
    QGuiApplication::clipboard()->clear(QClipboard::Clipboard);
}

}  // namespace platform
