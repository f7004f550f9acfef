// The history writers: one file a clip in the text, image or file clips folder, or,
// for the temporary variants, in the run's folder of temporary clips. What to write is
// decided on the window's thread; the writing itself, which waits until the file is
// on the disk, happens on the clip writer beside the window, one clip after the
// other in the order they came.
#include "clipboard-manager/vostrelmain.h"

#include "clipboard-manager/picturefiles.h"
#include "common/clipfiles.h"
#include "common/clipfiletext.h"
#include "common/vostrelcommon.h"
#include "platform/dialogs/dialogs.h"
#include "platform/memory/heaptrim.h"
#include "platform/folders/folders.h"
#include "richtext/documenttext.h"
#include "richtext/richviewedit.h"
#include "richtext/rtfwriter.h"
#include "widgets/picturecontrol.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>

namespace {

// The folder a clip file goes into, created when missing; throws
// ClipFiles::ClipFileError when it cannot be. A temporary clip goes into the run's
// folder of them, empty when that could not be had.
QString ClipFolder(const QString& dataFolder, const QString& clipsFolder, const std::optional<QString>& temporaryFolder)
{
    if (temporaryFolder) {
        if (temporaryFolder->isEmpty())
            throw ClipFiles::ClipFileError(platform::privateTempFolder() + ClipFiles::CopiesSubfolder,
                                           QStringLiteral("The folder of temporary clips cannot be made."));
        return *temporaryFolder;
    }
    const QString folder = dataFolder + clipsFolder;
    if (!ClipFiles::MakeClipFolder(dataFolder, clipsFolder))
        throw ClipFiles::ClipFileError(folder, qt_error_string());
    return folder;
}

// What the clip writer reports of one clip: the path of the whole file, or why
// there is none.
struct ClipWriteResult {
    QString path;
    QString failure;  // the message
    QString cause;    // shared by the failures of one cause
};

ClipWriteResult WriteClip(const QString& dataFolder, const QString& clipsFolder,
                          const std::optional<QString>& temporaryFolder, const std::function<QByteArray()>& content,
                          const std::function<QString(const QString& folder)>& name)
{
    try {
        const QString folder = ClipFolder(dataFolder, clipsFolder, temporaryFolder);
        QByteArray bytes;
        try {
            bytes = content();
        } catch (const PictureEncodingError& failure) {
            throw ClipFiles::ClipFileError(QDir(folder).filePath(name(folder)), QString::fromUtf8(failure.what()));
        }
        const QString path = ClipFiles::WriteClipFile(folder, bytes, [&] { return name(folder); });
        return {QFileInfo::exists(path) ? path : QString(), {}, {}};
    } catch (const ClipFiles::ClipFileError& failure) {
        return {{}, QString::fromUtf8(failure.what()), failure.reason()};
    } catch (const std::exception& failure) {
        const QString message = QString::fromUtf8(failure.what());
        return {{}, message, message};
    }
}

}  // namespace

void TformMain::ForgetLastClipFile()
{
    S.LastClipFile.clear();
    // A write still under way belongs to an older clip.
    ++ClipWriteSerial;
}

bool TformMain::busyBeside() const
{
    return ClipWriter.unanswered() > 0 || SendToWorker.unanswered() > 0;
}

void TformMain::WriteClipBeside(bool temporary, const QString& clipsFolder, std::function<QByteArray()> content,
                                std::function<QString(const QString& folder)> name, QString* writtenDigest,
                                const QString& digest, const ClipWrittenHandler& then)
{
    ForgetLastClipFile();
    const quint64 serial = ClipWriteSerial;
    // Writes run in the order they came, so the clip queued last is the one written
    // last: the same clip coming again meanwhile is a repeat.
    if (writtenDigest)
        *writtenDigest = digest;
    // The repeat memories as this clip left them: a failure clears those that still
    // hold it, and leaves a newer clip's alone.
    QString* const repeatMemories[] = {&S.LastPastedTextDigest, &S.LastCompletedTextDigest, &S.LastPictureDigest,
                                       &S.LastFileListText};
    QStringList remembered;
    for (const QString* memory : repeatMemories)
        remembered.append(*memory);
    const std::optional<QString> temporaryFolder = temporary ? std::optional(TemporaryClips.path()) : std::nullopt;
    ClipWriter.run<ClipWriteResult>(
        this,
        [temporaryFolder, dataFolder = S.DataFolder, clipsFolder, content = std::move(content), name = std::move(name)] {
            return WriteClip(dataFolder, clipsFolder, temporaryFolder, content, name);
        },
        [this, temporary, serial, writtenDigest, digest, repeatMemories, remembered,
         then](const ClipWriteResult& result) {
            // The clip's forms are freed by now, or soon, beside the window.
            platform::trimHeapWhenQuiet();
            if (serial == ClipWriteSerial)
                S.LastClipFile = result.path;
            // Only a clip that is really there counts as written: a failed one is
            // written when it comes again, unless a newer clip took its place.
            if (result.path.isEmpty() && writtenDigest && *writtenDigest == digest)
                writtenDigest->clear();
            if (!result.failure.isEmpty() && !temporary) {
                // A clip that did not reach the history is no repeat: copied again, it
                // is taken in and written once the folder takes it.
                for (int i = 0; i < remembered.size(); ++i) {
                    if (*repeatMemories[i] == remembered[i])
                        repeatMemories[i]->clear();
                }
                // A full disk fails every clip that comes while its message is open:
                // one message says so.
                TellAboutClip(result.cause, result.failure);
            }
            if (then && !Destroying)
                platform::reportErrors([&] { then(result.path); });
        });
}

void TformMain::NothingWritten(const ClipWrittenHandler& then)
{
    ForgetLastClipFile();
    if (then)
        then({});
}

void TformMain::SaveTextClip(bool temporary, const ClipWrittenHandler& then)
{
    if (!temporary && !mSaveClipboardHistoryForText->isChecked())
        return;
    const QString digest = RvfMd5Hex();
    if (!temporary && digest == S.LastWrittenTextDigest)
        return;
    const QString text = ViewerTrimmedText();
    if (text.isEmpty())
        return NothingWritten(then);
    const QString base = ClipFiles::TextClipBaseName(text);
    const QString title = ClipFiles::TitleFromText(text, ClipFiles::TitleLength);
    S.Creator = ClipFiles::CreatorProgramName(S.Creator);

    QByteArray content;
    QString extension;
    if (DetectTextFormat(text) == QLatin1String("TXT")) {
        content = temporary ? ClipFiles::TemporaryTextClipContent(text)
                            : ClipFiles::TextClipContent({title, S.WindowCaption, S.Creator, S.PageAddress}, text);
        extension = ClipFiles::PlainTextExtension;
    } else {
        RichViewEdit->richDocument().info =
            temporary ? richtext::DocumentInfo{}
                      : richtext::DocumentInfo{ClipFiles::RtfTitleTag(title), ClipFiles::RtfProgramTag(S.Creator),
                                               ClipFiles::RtfDocumentTag(S.WindowCaption, S.PageAddress)};
        content = ViewerRtf(!temporary);
        extension = ClipFiles::RichTextExtension;
    }
    WriteClipBeside(
        temporary, ClipFiles::TextClipsFolder, [content] { return content; },
        [base, extension](const QString& folder) { return ClipFiles::FirstFreeTextClipName(folder, base, extension); },
        &S.LastWrittenTextDigest, digest, then);
}

QString TformMain::DetectTextFormat(const QString& text) const
{
    return DetectTextFormatOf(RichViewEdit->richDocument().styles, text);
}

QString TformMain::DetectTextFormatOf(const richtext::StyleSheet& styles, const QString& text)
{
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

void TformMain::SaveImageClip(bool temporary, const ClipWrittenHandler& then)
{
    if (!temporary && !mSaveClipboardHistoryForImages->isChecked())
        return;
    const QImage picture = imgImage->picture();
    QString digest;
    try {
        digest = BitmapMd5Hex(picture);
    } catch (const PictureEncodingError& failure) {
        if (!temporary)
            TellAboutClip(QString::fromUtf8(failure.what()), QString::fromUtf8(failure.what()));
        return NothingWritten(then);
    }
    if (!temporary && digest == S.LastWrittenPictureDigest)
        return;
    S.Creator = ClipFiles::CreatorProgramName(S.Creator);
    const QString name = ClipFiles::ImageClipName(S.Creator, S.PictureWidth, S.PictureHeight, ClipFiles::GuidHexName());
    // A big picture's PNG was made beside the window while it was taken in; any
    // other is made on the clip writer.
    const QByteArray prepared = picture.cacheKey() == PngCacheKey ? PngCache : QByteArray();
    WriteClipBeside(
        temporary, ClipFiles::ImageClipsFolder,
        [picture, prepared] { return prepared.isEmpty() ? pngFileImage(picture) : prepared; },
        [name](const QString&) { return name; }, &S.LastWrittenPictureDigest, digest, then);
}

void TformMain::SaveFilesClip(bool temporary, const ClipWrittenHandler& then)
{
    if (!temporary && !mSaveClipboardHistoryForFiles->isChecked())
        return;
    // A list of nothing but paths that the format cannot hold makes no clip.
    const QStringList paths = ClipFiles::StorableFileClipPaths(ShownFilePaths());
    if (paths.isEmpty())
        return NothingWritten(then);
    const QString name = VostrelCommon::FilesClipName() + ClipFiles::FileListExtension;
    // Each path's bytes are looked up on the disk: on the clip writer.
    WriteClipBeside(
        temporary, ClipFiles::FileClipsFolder, [paths] { return ClipFiles::FileClipContent(paths); },
        [name](const QString&) { return name; }, nullptr, {}, then);
}
