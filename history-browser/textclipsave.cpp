#include "history-browser/textclipsave.h"

#include "history-browser/textclipcontent.h"

#include "common/clipfiles.h"
#include "common/vostrelcommon.h"
#include "platform/folders/folders.h"
#include "richtext/rtfreader.h"
#include "richtext/rtfwriter.h"

#include <QFile>
#include <QFileInfo>

namespace TextClipSave {

namespace {

QByteArray ReadWhole(const QString& path)
{
    QString reason;
    std::optional<QByteArray> content = platform::readRegularFile(path, &reason);
    if (!content)
        throw VostrelCommon::FileIoError::CannotOpen(path, reason);
    return std::move(*content);
}

// The title tags in the first line of the stored clip, as they stand now.
std::optional<QByteArray> StoredTitleTag(const QString& path)
{
    QFile stored;
    if (!platform::openRegularFile(stored, path))
        return std::nullopt;
    return TextClipContent::RichClipTitleTag(stored.read(ClipFiles::HeaderLineLimit));
}

// The RTF of a rich clip; a caption written since the editor read the clip stays the
// one the file holds.
QByteArray RichClipContent(const richtext::Document& document, const std::optional<QByteArray>& titleTag)
{
    QByteArray rtf = richtext::writeRtf(document, true);
    if (titleTag) {
        if (auto retitled = TextClipContent::WithRichClipTitleTag(rtf, *titleTag))
            rtf = std::move(*retitled);
    }
    return rtf;
}

// Over the clip's file while it is there; else anew, under its name or the first free
// one after it. The path written.
QString WriteOverOrAnew(const QString& path, const QByteArray& content)
{
    if (QFileInfo(path).isFile()) {
        try {
            ClipFiles::ReplaceClipFile(path, content);
            return path;
        } catch (const ClipFiles::ClipGoneError&) {
            // It went meanwhile: it is written anew below.
        }
    }
    const QFileInfo clip(path);
    const QString folder = clip.absolutePath();
    const QString extension = path.right(ClipFiles::PlainTextExtension.size());
    const QString written = ClipFiles::WriteClipFile(folder, content, [&] {
        return ClipFiles::FirstFreeTextClipName(folder, clip.completeBaseName(), extension);
    });
    // Named as the list names its clips: the folder as the clip's path gave it.
    return path.chopped(clip.fileName().size()) + QFileInfo(written).fileName();
}

}  // namespace

std::optional<SavedClip> SaveEditedClip(const QString& path, const std::function<QString()>& editorText,
                                        const richtext::Document& document,
                                        const StoredClipHeader& lastHeader)
{
    const bool plain = ClipFiles::IsPlainTextClip(path);
    if (!plain && !ClipFiles::IsRichTextClip(path))
        return std::nullopt;
    StoredClipHeader header = lastHeader;
    if (QFileInfo(path).isFile()) {
        if (plain)
            header.lines = TextClipContent::PlainClipHeaderLines(path);
        else
            header.titleTag = StoredTitleTag(path);
    }
    const QByteArray content = plain ? TextClipContent::PlainClipSaveContent(header.lines, editorText())
                                     : RichClipContent(document, header.titleTag);
    const QString written = WriteOverOrAnew(path, content);
    return SavedClip{written, TextClipContent::StoredHeaderOf(written, content)};
}

StoredClipHeader RewriteCaption(const QString& path, const QString& caption)
{
    QByteArray rewritten;
    if (ClipFiles::IsRichTextClip(path)) {
        const QByteArray bytes = ReadWhole(path);
        if (std::optional<QByteArray> retitled = TextClipContent::WithRichClipTitle(bytes, caption)) {
            rewritten = std::move(*retitled);
        } else {
            std::optional<richtext::Document> document = richtext::readRtf(bytes);
            if (!document)
                throw VostrelCommon::FileIoError(path.toStdString() + " is no RTF file");
            document->info.title = ClipFiles::RtfTitleTag(TextClipContent::OneLineCaption(caption));
            rewritten = richtext::writeRtf(*document, true);
        }
    } else if (ClipFiles::IsPlainTextClip(path)) {
        rewritten = TextClipContent::WithPlainClipCaption(ReadWhole(path), caption);
    } else {
        return {};
    }
    ClipFiles::ReplaceClipFile(path, rewritten);
    return TextClipContent::StoredHeaderOf(path, rewritten);
}

}  // namespace TextClipSave
