/*
 * Keeps the clipboard's content in memory and answers the Clipboard queries from it, counting
 * opens, open sessions and content questions for tests to check. Every change goes through change,
 * which hands a single closure to takeEffectUnlessHeld, so a held clipboard keeps its content and
 * gets only the newest change later. The setters for depth, picture problem and formats without
 * data take effect at once. A later change resets them, but not the count of non-local entries or
 * the planned open failures.
 */
#include "platform/clipboard/fakeclipboard.h"

#include "platform/clipboard/clipboardsnapshot.h"

namespace platform {

bool FakeClipboard::open()
{
    // Every attempt counts, failed ones too. The planned successes are used up before the
    // failures: failNextOpens(1, 2) lets two opens succeed, fails the third, then lets the next
    // ones succeed.
    ++openCount_;
    if (successesBeforeFailing_ > 0) {
        --successesBeforeFailing_;
    } else if (failingOpens_ > 0) {
        --failingOpens_;
        return false;
    }
    ++openSessions_;
    return true;
}

void FakeClipboard::close()
{
    // A close without an open session does nothing, so the count never drops below zero.
    if (openSessions_ > 0)
        --openSessions_;
}

bool FakeClipboard::hasFormat(ClipboardFormat format) const
{
    ++contentReads_;
    // Formats offered without data answer true before the content is looked at, even when the
    // content lacks them.
    if (withoutData_.contains(format))
        return true;
    switch (format) {
    case ClipboardFormat::Text: return content_.text.has_value();
    case ClipboardFormat::RichText: return content_.richText.has_value();
    case ClipboardFormat::NativeRichText: return content_.nativeRichText.has_value();
    case ClipboardFormat::Bitmap: return content_.image.has_value() || content_.png.has_value();
    case ClipboardFormat::FileDrop: return content_.files.has_value() && !content_.files->isEmpty();
    case ClipboardFormat::Marker: return content_.marker;
    case ClipboardFormat::Metafile:
    case ClipboardFormat::Tiff:
    case ClipboardFormat::Gif: return false;
    }
    return false;
}

QString FakeClipboard::text() const
{
    ++contentReads_;
    return content_.text.value_or(QString());
}

QByteArray FakeClipboard::richText() const
{
    ++contentReads_;
    return content_.richText.value_or(QByteArray());
}

QByteArray FakeClipboard::nativeRichText() const
{
    ++contentReads_;
    return content_.nativeRichText.value_or(QByteArray());
}

QImage FakeClipboard::image() const
{
    ++contentReads_;
    // A stored PNG takes precedence over the image and is decoded on each call, so its decoding
    // failures show up as they would on the desktop's clipboard.
    if (content_.png)
        return decodePicture(*content_.png);
    return content_.image.value_or(QImage());
}

QString FakeClipboard::pictureProblem() const
{
    // A problem set by the test wins; otherwise the problem comes from decoding the PNG again.
    if (!pictureProblem_.isEmpty() || !content_.png)
        return pictureProblem_;
    // As the desktop's clipboard tells it: why the offered PNG file does not decode.
    QString problem;
    decodePicture(*content_.png, &problem);
    return problem;
}

QByteArray FakeClipboard::png() const { return content_.png.value_or(QByteArray()); }

std::optional<int> FakeClipboard::declaredBitDepth() const { return bitDepth_; }

QStringList FakeClipboard::files() const
{
    ++contentReads_;
    return content_.files.value_or(QStringList());
}

void FakeClipboard::setContent(const ClipboardContent& content)
{
    change(content, Read::Whole);
}

void FakeClipboard::clear()
{
    setContent({});
}

void FakeClipboard::changeWithFailedRead()
{
    change({}, Read::Failed);
}

void FakeClipboard::changeToSecret(const ClipboardContent& content)
{
    change(content, Read::Secret);
}

void FakeClipboard::change(const ClipboardContent& content, Read read)
{
    // The closure takes the content by value, because it may run later, at the last release, after
    // the caller's argument is gone.
    const bool tookEffect = takeEffectUnlessHeld([this, content, read] {
        content_ = content;
        withoutData_.clear();
        bitDepth_.reset();
        readFailed_ = read == Read::Failed;
        markedSecret_ = read == Read::Secret;
        pictureProblem_.clear();
    });
    // Only a change that took effect at once is announced here; a held one is announced by
    // release.
    if (tookEffect)
        QMetaObject::invokeMethod(this, &FakeClipboard::changed, Qt::QueuedConnection);
}

void FakeClipboard::offerWithoutData(const QSet<ClipboardFormat>& formats)
{
    withoutData_ = formats;
}

}  // namespace platform
