// The history writers: one file a clip in the text, image or file clips folder, or,
// for the temporary variants, in the private temporary folder.
#include "clipboard-manager/vostrelmain.h"

#include "clipboard-manager/picturefiles.h"
#include "common/clipfiles.h"
#include "common/clipfiletext.h"
#include "common/vostrelcommon.h"
#include "platform/dialogs/dialogs.h"
#include "platform/folders/folders.h"
#include "richtext/documenttext.h"
#include "richtext/richviewedit.h"
#include "richtext/rtfwriter.h"
#include "widgets/picturecontrol.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>

namespace {

QString existingOrEmpty(const QString& path)
{
    return QFileInfo::exists(path) ? path : QString();
}

}  // namespace

QString TformMain::ClipFolder(const QString& historyFolder, bool temporary) const
{
    const QString folder = temporary ? platform::privateTempFolder() : historyFolder;
    if (!temporary && !QDir().mkpath(folder))
        throw ClipFiles::ClipFileError(ClipFiles::FileCreationErrorText(folder, qt_error_string()).toStdString());
    return folder;
}

QString TformMain::ClipWritten(const QString& path)
{
    S.LastClipFile = existingOrEmpty(path);
    return S.LastClipFile;
}

QString TformMain::ClipNotWritten(const std::exception& failure, bool temporary)
{
    S.LastClipFile.clear();
    // The callers of a temporary clip tell the user themselves.
    if (!temporary) {
        // A clip that did not reach the history is no repeat: copied again, it is
        // taken in and written once the folder takes it.
        for (QString* repeatMemory : {&S.LastPastedTextDigest, &S.LastCompletedTextDigest, &S.LastPictureDigest,
                                      &S.LastFileListText})
            repeatMemory->clear();
        platform::showError(QString::fromUtf8(failure.what()));
    }
    return {};
}

QString TformMain::SaveTextClip(bool temporary)
{
    if (!temporary && !mSaveClipboardHistoryForText->isChecked())
        return {};
    const QString digest = RvfMd5Hex();
    if (!temporary && digest == S.LastWrittenTextDigest)
        return {};
    try {
        const QString path = WriteTextClip(ClipFolder(S.TextClipsFolder, temporary), temporary);
        // Only a clip that is really there counts as written: a failed one is
        // written when it comes again.
        if (!path.isEmpty())
            S.LastWrittenTextDigest = digest;
        return path;
    } catch (const std::exception& failure) {
        return ClipNotWritten(failure, temporary);
    }
}

QString TformMain::WriteTextClip(const QString& folder, bool temporary)
{
    richtext::Document& document = RichViewEdit->richDocument();
    const QString text = ViewerTrimmedText();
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
        path = ClipFiles::WriteClipFile(folder, ViewerRtf(!temporary), [&] {
            return ClipFiles::FirstFreeTextClipName(folder, base, ClipFiles::RichTextExtension);
        });
    }
    return ClipWritten(path);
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
    try {
        const QImage& picture = imgImage->picture();
        const QString digest = BitmapMd5Hex(picture);
        if (!temporary && digest == S.LastWrittenPictureDigest)
            return {};
        const QString folder = ClipFolder(S.ImageClipsFolder, temporary);
        S.Creator = ClipFiles::CreatorProgramName(S.Creator);
        const QString name = ClipFiles::ImageClipName(S.Creator, S.PictureWidth, S.PictureHeight, ClipFiles::GuidHexName());
        QByteArray png;
        try {
            png = PngFileImage(picture);
        } catch (const PictureEncodingError& failure) {
            throw ClipFiles::ClipFileError(
                ClipFiles::FileCreationErrorText(folder + name, QString::fromUtf8(failure.what())).toStdString());
        }
        const QString path = ClipWritten(ClipFiles::WriteClipFile(folder, png, [&] { return name; }));
        if (!path.isEmpty())
            S.LastWrittenPictureDigest = digest;
        return path;
    } catch (const std::exception& failure) {
        return ClipNotWritten(failure, temporary);
    }
}

QByteArray TformMain::PngFileImage(const QImage& picture) const
{
    // A big picture's PNG is made beside the window while it is taken in.
    if (picture.cacheKey() == PngCacheKey && !PngCache.isEmpty())
        return PngCache;
    return pngFileImage(picture);
}

QString TformMain::SaveFilesClip(bool temporary)
{
    if (!temporary && !mSaveClipboardHistoryForFiles->isChecked())
        return {};
    // A list of nothing but paths that the format cannot hold makes no clip.
    const QStringList paths = ClipFiles::StorableFileClipPaths(ShownFilePaths());
    if (paths.isEmpty())
        return ClipWritten({});
    try {
        const QString folder = ClipFolder(S.FileClipsFolder, temporary);
        const QString name = VostrelCommon::FilesClipName() + ClipFiles::FileListExtension;
        return ClipWritten(ClipFiles::WriteClipFile(folder, ClipFiles::FileClipContent(paths), [&] { return name; }));
    } catch (const std::exception& failure) {
        return ClipNotWritten(failure, temporary);
    }
}
