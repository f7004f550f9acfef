#include "history-browser/textclipsave.h"

#include "history-browser/textclipcontent.h"

#include "common/clipfiles.h"
#include "common/vostrelcommon.h"
#include "platform/folders/folders.h"
#include "richtext/rtfreader.h"
#include "richtext/rtfwriter.h"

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

// The RTF of a rich clip, its caption the one that the title tag gives.
QByteArray RichClipContent(const richtext::Document& document, const std::optional<QByteArray>& titleTag)
{
    QByteArray rtf = richtext::writeRtf(document, true);
    if (titleTag) {
        if (auto retitled = TextClipContent::WithRichClipTitleTag(rtf, *titleTag))
            rtf = std::move(*retitled);
    }
    return rtf;
}

// Over the clip's file while it is the version last read or written; else anew,
// under its name or the first free one after it. The path written.
QString WriteOverOrAnew(const QString& path, const QByteArray& content,
                        const std::optional<platform::FileVersion>& lastVersion, platform::FileVersion& written)
{
    if (lastVersion) {
        try {
            written = ClipFiles::ReplaceClipFile(path, content, lastVersion);
            return path;
        } catch (const ClipFiles::ClipGoneError&) {
            // It went: it is written anew below.
        } catch (const ClipFiles::ClipChangedError&) {
            // Another program's text: it stays, and the edit becomes a clip of its own.
        }
    }
    const QFileInfo clip(path);
    const QString folder = clip.absolutePath();
    const QString extension = path.right(ClipFiles::PlainTextExtension.size());
    const auto freeName = [&] { return ClipFiles::FirstFreeTextClipName(folder, clip.completeBaseName(), extension); };
    if (!ClipFiles::MakeClipFolder(folder))
        throw ClipFiles::ClipFileError(path, qt_error_string());
    const QString name = QFileInfo(ClipFiles::WriteClipFile(folder, content, freeName, &written)).fileName();
    // Named as the list names its clips: the folder as the clip's path gave it.
    return path.chopped(clip.fileName().size()) + name;
}

}  // namespace

std::optional<SavedClip> SaveEditedClip(const QString& path, const std::function<QString()>& editorText,
                                        const richtext::Document& document, const StoredClipHeader& header,
                                        const std::optional<platform::FileVersion>& lastVersion)
{
    const bool plain = ClipFiles::IsPlainTextClip(path);
    if (!plain && !ClipFiles::IsRichTextClip(path))
        return std::nullopt;
    const QByteArray content = plain ? TextClipContent::PlainClipSaveContent(header.lines, editorText())
                                     : RichClipContent(document, header.titleTag);
    platform::FileVersion version;
    const QString written = WriteOverOrAnew(path, content, lastVersion, version);
    return SavedClip{written, TextClipContent::StoredHeaderOf(written, content), version};
}

std::optional<RewrittenCaption> RewriteCaption(const QString& path, const QString& caption)
{
    if (!ClipFiles::IsRichTextClip(path) && !ClipFiles::IsPlainTextClip(path))
        return std::nullopt;
    // Taken before the read: a write meanwhile makes the file another version.
    const std::optional<platform::FileVersion> read = platform::fileVersion(path);
    if (!read)
        throw ClipFiles::ClipGoneError(path);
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
    } else {
        rewritten = TextClipContent::WithPlainClipCaption(ReadWhole(path), caption);
    }
    const platform::FileVersion written = ClipFiles::ReplaceClipFile(path, rewritten, read);
    return RewrittenCaption{TextClipContent::StoredHeaderOf(path, rewritten), *read, written};
}

}  // namespace TextClipSave
