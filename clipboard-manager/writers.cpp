// The history writers: one file a clip in the text, image or file clips folder, or,
// for the temporary variants, in the private temporary folder.
#include "clipboard-manager/vostrelmain.h"

#include "widgets/picturecontrol.h"
#include "common/clipfiles.h"
#include "common/clipfiletext.h"
#include "common/vostrelcommon.h"
#include "platform/folders/folders.h"
#include "richtext/documenttext.h"
#include "richtext/richviewedit.h"
#include "richtext/rtfwriter.h"

#include <QAction>
#include <QBuffer>
#include <QDir>
#include <QFileInfo>

namespace {

constexpr int pngQuality = 50;

QString existingOrEmpty(const QString& path)
{
    return QFileInfo::exists(path) ? path : QString();
}

}  // namespace

QString TformMain::ClipFolder(const QString& historyFolder, bool temporary) const
{
    if (temporary)
        return platform::privateTempFolder();
    return QDir().mkpath(historyFolder) ? historyFolder : QString();
}

QString TformMain::SaveTextClip(bool temporary)
{
    if (!temporary && !mSaveClipboardHistoryForText->isChecked())
        return {};
    const QString digest = RvfMd5Hex();
    if (!temporary && digest == S.LastWrittenTextDigest)
        return {};
    S.LastWrittenTextDigest = digest;
    const QString folder = ClipFolder(S.TextClipsFolder, temporary);
    if (folder.isEmpty())
        return {};
    richtext::Document& document = RichViewEdit->richDocument();
    const QString text = ClipFileText::TrimBlanksAndControls(richtext::documentText(document.items));
    if (text.isEmpty())
        return {};
    const QString base = ClipFiles::TextClipBaseName(text);
    const QString title = ClipFiles::TitleFromText(text, ClipFiles::TitleLength);
    S.Creator = ClipFiles::CreatorProgramName(S.Creator);

    QString path;
    if (DetectTextFormat(text) == QLatin1String("TXT")) {
        const QByteArray content = temporary ? ClipFiles::TemporaryTextClipContent(text)
                                             : ClipFiles::TextClipContent({title, S.WindowCaption, S.Creator, S.PageAddress}, text);
        path = ClipFiles::WriteClipFile(folder, content, [&] {
            return ClipFiles::FirstFreeTextClipName(folder, base, ClipFiles::PlainTextExtension);
        });
    } else {
        document.info = temporary ? richtext::DocumentInfo{}
                                  : richtext::DocumentInfo{ClipFiles::RtfTitleTag(title), ClipFiles::RtfProgramTag(S.Creator),
                                                           ClipFiles::RtfDocumentTag(S.WindowCaption, S.PageAddress)};
        path = ClipFiles::WriteClipFile(folder, richtext::writeRtf(document, !temporary), [&] {
            return ClipFiles::FirstFreeTextClipName(folder, base, ClipFiles::RichTextExtension);
        });
    }
    S.LastClipFile = existingOrEmpty(path);
    return S.LastClipFile;
}

QString TformMain::DetectTextFormat(const QString& text) const
{
    const richtext::StyleSheet& styles = RichViewEdit->richDocument().styles;
    if (styles.textStyleCount() < 2)
        return QStringLiteral("TXT");
    if (styles.textStyleCount() > 2)
        return QStringLiteral("RTF");
    // A plain text whose only formatting is the hyperlink style stays plain when its
    // links are web addresses.
    for (const int number : {0, 1}) {
        const richtext::TextStyle& style = styles.textStyle(number);
        const bool onlyUnderlined = style.underline && !style.bold && !style.italic && !style.strikeOut;
        if (style.color == QColor(0, 0, 255) && onlyUnderlined && style.styleName == richtext::normalTextStyleName
            && text.contains(QLatin1String("http://"), Qt::CaseInsensitive))
            return QStringLiteral("TXT");
    }
    return QStringLiteral("RTF");
}

QString TformMain::SaveImageClip(bool temporary)
{
    if (!temporary && !mSaveClipboardHistoryForImages->isChecked())
        return {};
    const QImage& picture = imgImage->picture();
    const QString digest = BitmapMd5Hex(picture);
    if (!temporary && digest == S.LastWrittenPictureDigest)
        return {};
    S.LastWrittenPictureDigest = digest;
    const QString folder = ClipFolder(S.ImageClipsFolder, temporary);
    if (folder.isEmpty())
        return {};
    S.Creator = ClipFiles::CreatorProgramName(S.Creator);
    const QString name = ClipFiles::ImageClipName(S.Creator, S.PictureWidth, S.PictureHeight, ClipFiles::GuidHexName());
    QByteArray png;
    QBuffer stream(&png);
    stream.open(QIODevice::WriteOnly);
    // A middle compression level: about twice as fast as the encoder's default for
    // a few percent more bytes, so large pictures reach the history quickly.
    picture.save(&stream, "PNG", pngQuality);
    const QString path = ClipFiles::WriteClipFile(folder, png, [&] { return name; });
    S.LastClipFile = existingOrEmpty(path);
    return S.LastClipFile;
}

QString TformMain::SaveFilesClip(bool temporary)
{
    if (!temporary && !mSaveClipboardHistoryForFiles->isChecked())
        return {};
    const QString folder = ClipFolder(S.FileClipsFolder, temporary);
    if (folder.isEmpty())
        return {};
    const QString name = VostrelCommon::FilesClipName() + ClipFiles::FileListExtension;
    const QString path = ClipFiles::WriteClipFile(folder, ClipFiles::FileClipContent(ShownFilePaths()), [&] { return name; });
    S.LastClipFile = existingOrEmpty(path);
    return S.LastClipFile;
}
