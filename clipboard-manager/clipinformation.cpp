// The clip information of the clip on view: where it came from and the text of the
// clip-information balloon.
#include "clipboard-manager/vostrelmain.h"

#include "clipboard-manager/hxgetprocessname.h"
#include "common/clipfiles.h"
#include "common/vostrelcommon.h"
#include "platform/clipboard/clipboard.h"
#include "richtext/documenttext.h"
#include "richtext/richviewedit.h"
#include "widgets/picturecontrol.h"


void TformMain::UpdateClipInfo()
{
    const QString creation = creationLine(QDateTime::currentDateTime());
    platform::X11DesktopWindows desktop(VostrelCommon::OurProgramFileNames());
    const platform::WindowId sourceWindow = clipSourceWindow(desktop);
    // The program that owns the clipboard made the clip; the window it came from names
    // the program only when the clipboard has no owner.
    const platform::WindowId owner = platform::clipboardOwnerWindow();
    const QString path = GetProcessNameOfWindow(owner ? owner : sourceWindow);
    const ClipSourceInfo source = clipSourceOf(path, platform::windowCaption(sourceWindow), sourceWindow, browsers_);
    S.Creator = source.creator;
    S.WindowCaption = source.windowCaption;
    S.PageAddress = source.pageAddress;

    switch (S.ClipType) {
    case 0: {
        const QImage& picture = imgImage->picture();
        S.PictureWidth = picture.width();
        S.PictureHeight = picture.height();
        const auto declared = clipboard_.declaredBitDepth();
        const QString depth = declared ? colorDepthText(*declared) : colorDepthText(picture.format());
        BalloonHintInfo = {BalloonHint::Picture,
                           pictureInfoText(picture.size(), GraphicStreamSize(picture), depth, creation, source)};
        break;
    }
    case 1: {
        qint32 count = 0;
        // The statistics name the file clip, so they count the paths that it holds.
        const QStringList shown = ShownFilePaths();
        const QStringList storable = ClipFiles::StorableFileClipPaths(shown);
        VostrelCommon::FileListStatistics(storable, count);
        const FileListLeftOut leftOut{S.FileEntriesNotLocal, int(shown.size() - storable.size())};
        BalloonHintInfo = {BalloonHint::FileList, fileListInfoText(VostrelCommon::Summary, count,
                                                                    VostrelCommon::SizeText, leftOut, creation, source)};
        break;
    }
    case 2: {
        const richtext::Document& document = RichViewEdit->richDocument();
        const bool rich = document.styles.textStyleCount() >= 2;
        // Blanks and controls count neither as words nor as characters.
        const PreparedText* prepared = PreparedForViewer();
        const QString text = prepared ? QString() : ViewerTrimmedText();
        const int words = prepared ? prepared->words : CountWords(text);
        const int characters = prepared ? prepared->characters : CountCharacters(text);
        BalloonHintInfo = {rich ? BalloonHint::RichText : BalloonHint::PlainText,
                           textInfoText(rich, words, characters, creation, source)};
        break;
    }
    default:
        break;
    }
}

qint64 TformMain::GraphicStreamSize(const QImage& picture) const
{
    return BitmapFileImage(picture).size();
}
