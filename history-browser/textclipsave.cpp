#include "history-browser/textclipsave.h"

#include "history-browser/textclipcontent.h"

#include "common/clipfiles.h"
#include "common/vostrelcommon.h"
#include "platform/folders/folders.h"
#include "richtext/rtfreader.h"
#include "richtext/rtfwriter.h"

#include <QFile>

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

}  // namespace

void SavePlainClip(const QString& path, const QString& editorText)
{
    ClipFiles::ReplaceClipFile(
        path, TextClipContent::PlainClipSaveContent(TextClipContent::PlainClipHeaderLines(path), editorText));
}

void SaveRichClip(const QString& path, const richtext::Document& document)
{
    QByteArray rtf = richtext::writeRtf(document, true);
    // A new caption may have been written since the editor read the clip: the
    // caption stays the one the file holds now.
    QFile stored;
    if (platform::openRegularFile(stored, path)) {
        if (const auto title = TextClipContent::RichClipTitleTag(stored.read(ClipFiles::HeaderLineLimit))) {
            if (auto retitled = TextClipContent::WithRichClipTitleTag(rtf, *title))
                rtf = std::move(*retitled);
        }
    }
    ClipFiles::ReplaceClipFile(path, rtf);
}

bool SaveClip(const QString& path, const std::function<QString()>& editorText, const richtext::Document& document)
{
    if (ClipFiles::IsRichTextClip(path)) {
        SaveRichClip(path, document);
        return true;
    }
    if (ClipFiles::IsPlainTextClip(path)) {
        SavePlainClip(path, editorText());
        return true;
    }
    return false;
}

void RewriteCaption(const QString& path, const QString& caption)
{
    if (ClipFiles::IsRichTextClip(path)) {
        const QByteArray bytes = ReadWhole(path);
        if (const auto retitled = TextClipContent::WithRichClipTitle(bytes, caption)) {
            ClipFiles::ReplaceClipFile(path, *retitled);
            return;
        }
        std::optional<richtext::Document> document = richtext::readRtf(bytes);
        if (!document)
            throw VostrelCommon::FileIoError(path.toStdString() + " is no RTF file");
        document->info.title = ClipFiles::RtfTitleTag(TextClipContent::OneLineCaption(caption));
        ClipFiles::ReplaceClipFile(path, richtext::writeRtf(*document, true));
    } else if (ClipFiles::IsPlainTextClip(path)) {
        ClipFiles::ReplaceClipFile(path, TextClipContent::WithPlainClipCaption(ReadWhole(path), caption));
    }
}

}  // namespace TextClipSave
