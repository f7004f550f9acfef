// The clip intake: every clipboard change enters here, is damped, pasted into the
// viewer, sorted into picture, file list or text, tested for repeats, and handed to
// the history writers.
#include "clipboard-manager/vostrelmain.h"

#include "clipboard-manager/jvclipboardmonitor.h"
#include "clipboard-manager/md5.h"
#include "clipboard-manager/picturefiles.h"
#include "clipboard-manager/preparedtext.h"
#include "common/clipfiletext.h"
#include "common/urlscan.h"
#include "platform/clipboard/clipboard.h"
#include "platform/clock/tickcount.h"
#include "platform/dialogs/dialogs.h"
#include "richtext/clipboardcontent.h"
#include "richtext/documenttext.h"
#include "richtext/nativeformat.h"
#include "richtext/richviewedit.h"
#include "widgets/picturecontrol.h"

#include <QScopeGuard>
#include <QLabel>
#include <QTimer>

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <utility>

using platform::ClipboardFormat;

namespace {

// Notices that follow the last one within this window are not taken in at once.
constexpr quint32 dampingWindow = 1000;
// The clipboard is read from the snapshot taken when it changed: no other program
// holds it, so a try that fails is tried again at once, never after a pause that
// could change nothing.
constexpr int pasteTries = 5;
constexpr int openTries = 10;
// How long after the damping windows the trailing look comes.
constexpr int trailingMargin = 10;
// Text clips from this many bytes on, and pictures from this many pixels on, are
// prepared beside the window.
constexpr qsizetype bigTextClipSize = 256 * 1024;
constexpr qint64 bigPicturePixels = 256 * 256;

const QString unreadablePicture = QStringLiteral("The picture on the clipboard could not be read.");

bool withinWindow(quint32 since)
{
    return platform::tickCount() - since < dampingWindow;
}

}  // namespace

void TformMain::JvClipboardMonitorChange()
{
    // A notice within the damping window of the last change taken in (its notice,
    // its paste or its text completion) is not taken in now; the clipboard may not
    // change again, so it is looked at once more when the window ends. What it holds
    // now is held for that look, as its owner may end meanwhile (a program closed
    // right after a copy); a change that comes meanwhile follows with a look of its own.
    if (MillisecondsSinceLastTakenIn() < dampingWindow) {
        PendingTrailingLook = true;
        if (!std::exchange(HeldForTrailingLook, true))
            clipboard_.hold();
        ScheduleTrailingLook();
        return;
    }
    S.LastMonitorChangeTick = platform::tickCount();
    if (S.Rejoining)
        return ReleaseForTrailingLook();
    LookAtClipboard();
}

void TformMain::ReleaseForTrailingLook()
{
    if (std::exchange(HeldForTrailingLook, false))
        clipboard_.release();
}

void TformMain::LookAtClipboard()
{
    // Counting a file list lets messages in, and with them further notices: they wait
    // for the end of this look.
    if (S.HandlingChange) {
        PendingTrailingLook = true;
        return;
    }
    PendingTrailingLook = false;
    S.HandlingChange = true;
    // The look takes in the content it reads, whatever its owner does meanwhile: an
    // owner that ends right after handing a clip over empties the clipboard while a
    // big clip is still prepared. The change starts a look of its own afterwards.
    clipboard_.hold();
    ReleaseForTrailingLook();
    // The last clip's documents go once the viewer has let go of them.
    Retired = std::move(Prepared);
    Prepared.reset();
    bool beside = false;
    try {
        beside = PrepareLook();
    } catch (...) {
        EndLook();
        throw;
    }
    if (!beside)
        FinishLook();
}

bool TformMain::PrepareLook()
{
    if (TextClipOnClipboard()) {
        TextClipForms forms = TextClipForms::of(clipboard_);
        const richtext::StyleSheet styles = StylesForTextClip();
        if (forms.size() >= bigTextClipSize) {
            FinishLookAfter([forms = std::move(forms), styles]() -> std::function<void(TformMain&)> {
                PreparedText prepared = prepareText(forms, styles, HyperlinkStyleCallback);
                return [prepared = std::move(prepared)](TformMain& form) { form.Prepared = prepared; };
            });
            return true;
        }
        Prepared = prepareText(forms, styles, HyperlinkStyleCallback);
    } else if (PictureOnClipboard() && qint64(clipboard_.image().width()) * clipboard_.image().height() >= bigPicturePixels) {
        FinishLookAfter([picture = clipboard_.image()]() -> std::function<void(TformMain&)> {
            QByteArray bitmapFile, png;
            try {
                bitmapFile = bitmapFileImage(picture);
                png = pngFileImage(picture);
            } catch (const PictureEncodingError&) {
                // The look goes on without the prepared forms and meets the failure
                // again on the window's side, where it is reported.
                return [](TformMain&) {};
            }
            QString digest = Md5HexOf(bitmapFile);
            return [picture, bitmapFile = std::move(bitmapFile), digest, png = std::move(png)](TformMain& form) {
                form.BitmapCacheKey = form.PngCacheKey = picture.cacheKey();
                form.BitmapCache = bitmapFile;
                form.BitmapCacheDigest = digest;
                form.PngCache = png;
            };
        });
        return true;
    }
    return false;
}

void TformMain::FinishLookAfter(std::function<std::function<void(TformMain&)>()> work)
{
    // A big clip takes long to read, digest and encode: that happens beside the
    // window, which goes on answering; the look goes on when it is done.
    BigClipWorker.run<std::function<void(TformMain&)>>(this, std::move(work), [this](const auto& apply) {
        if (Destroying)
            return;
        apply(*this);
        platform::reportErrors([this] { FinishLook(); });
    });
}

void TformMain::TellAboutClip(const QString& cause, const QString& text)
{
    if (!S.HandlingChange)
        return platform::showErrorUnlessOpen(cause, text);
    MessagesAfterLook.append({cause, text});
}

void TformMain::ShowMessagesAfterLook()
{
    // Clips copied while a message stands are taken in by looks of their own.
    const QList<QPair<QString, QString>> messages = std::exchange(MessagesAfterLook, {});
    for (const auto& [cause, text] : messages)
        platform::showErrorUnlessOpen(cause, text);
}

void TformMain::FinishLook()
{
    try {
        ShowClipboardContent();
    } catch (...) {
        EndLook();
        throw;
    }
    EndLook();
}

void TformMain::EndLook()
{
    releaseBeside(std::move(Retired), BigClipWorker);
    Retired.reset();
    S.HandlingChange = false;
    clipboard_.release();
    LastHandledTick = platform::tickCount();
    if (PendingTrailingLook)
        ScheduleTrailingLook();
    WelcomeIfDue();
    ShowMessagesAfterLook();
}

bool TformMain::TextClipOnClipboard() const
{
    if (clipboard_.readFailed() || platform::holdsNothing(clipboard_))
        return false;
    return !PictureOnClipboard() && !clipboard_.hasFormat(ClipboardFormat::FileDrop);
}

bool TformMain::PictureOnClipboard() const
{
    const bool pictureFormat = clipboard_.hasFormat(ClipboardFormat::Bitmap)
                               || clipboard_.hasFormat(ClipboardFormat::Metafile)
                               || clipboard_.hasFormat(ClipboardFormat::Tiff) || clipboard_.hasFormat(ClipboardFormat::Gif);
    return pictureFormat && !clipboard_.hasFormat(ClipboardFormat::Text);
}

richtext::StyleSheet TformMain::StylesForTextClip() const
{
    // As the look leaves them: the document cleared, its unused styles deleted, then
    // the text styles after the first.
    richtext::Document emptied;
    emptied.styles = RichViewEdit->richDocument().styles;
    richtext::deleteUnusedStyles(emptied);
    emptied.styles.deleteTextStylesFrom(1);
    return emptied.styles;
}

bool TformMain::IsPreparedDocument(const richtext::Document& document, const richtext::Document& prepared)
{
    // The prepared documents share their items with the viewer's until either changes.
    // The document information is the writer's to set and is in none of the prepared
    // forms.
    return document.items.constData() == prepared.items.constData() && document.items.size() == prepared.items.size()
           && document.styles == prepared.styles;
}

const PreparedText* TformMain::PreparedForViewer() const
{
    const richtext::Document& document = RichViewEdit->richDocument();
    if (Prepared
        && (IsPreparedDocument(document, Prepared->viewerDocument) || IsPreparedDocument(document, Prepared->linkedDocument)))
        return &*Prepared;
    return nullptr;
}

QByteArray TformMain::ViewerRtf(bool withInformation) const
{
    // The information is the writer's to set: the prepared RTF takes whatever it is.
    const richtext::Document& document = RichViewEdit->richDocument();
    if (Prepared && Prepared->linkedRtf && IsPreparedDocument(document, Prepared->linkedDocument))
        return Prepared->linkedRtf->with(document.info, withInformation);
    return richtext::writeRtf(document, withInformation);
}

QString TformMain::ViewerTrimmedText() const
{
    if (const PreparedText* prepared = PreparedForViewer())
        return prepared->trimmedText;
    return ClipFileText::TrimBlanksAndControls(richtext::documentText(RichViewEdit->richDocument().items));
}

quint32 TformMain::MillisecondsSinceLastTakenIn() const
{
    const quint32 now = platform::tickCount();
    return std::min({now - S.LastMonitorChangeTick, now - S.LastPasteTick, now - S.LastTextChangeTick});
}

void TformMain::ScheduleTrailingLook()
{
    if (S.HandlingChange || TrailingLookTimer->isActive())
        return;
    const quint32 sinceLast = qMin(MillisecondsSinceLastTakenIn(), platform::tickCount() - LastHandledTick);
    TrailingLookTimer->start(int(dampingWindow - qMin(sinceLast, dampingWindow)) + trailingMargin);
}

void TformMain::JvTimerTimer()
{
    S.Rejoining = true;
    JvClipboardMonitor->setEnabled(false);
    JvClipboardMonitor->setEnabled(true);
    S.Rejoining = false;
}

void TformMain::ShowClipboardContent()
{
    // A read that its owner did not finish in time cannot become better by trying
    // again: the clipboard as it was read is all there is.
    if (clipboard_.readFailed())
        throw std::runtime_error("Clipboard Access Error 2");
    // An empty clipboard (at start, or after its owner ended) is no clip, and neither
    // is a password that its owner marked as a secret: the window keeps what it shows,
    // and the clip before stays the last one.
    if (platform::holdsNothing(clipboard_))
        return;
    RichViewEdit->setReadOnly(false);
    std::exception_ptr failure;
    try {
        RichViewEdit->clear();
        RichViewEdit->deleteUnusedStyles();
        for (int attempt = 1;; ++attempt) {
            try {
                RichViewEdit->paste(clipboard_);
                break;
            } catch (const std::exception&) {
                if (attempt == pasteTries)
                    throw std::runtime_error("Clipboard Access Error 2");
            }
        }
        RichViewEdit->scrollToTop();
    } catch (...) {
        failure = std::current_exception();
    }
    try {
        RichViewEdit->notifyChange();
    } catch (...) {
        RichViewEdit->setReadOnly(true);
        throw;
    }
    RichViewEdit->setReadOnly(true);
    if (failure)
        std::rethrow_exception(failure);
}

void TformMain::RichViewEditPaste(bool& DoDefault)
{
    if (withinWindow(S.LastPasteTick))
        return;
    S.LastPasteTick = platform::tickCount();

    if (PictureOnClipboard()) {
        // The bitmap file image of a large picture is large: it is kept only while
        // this clip is taken in.
        const auto releaseFileImages = qScopeGuard([this] { ReleasePictureFileImages(); });
        lblClipboardViewType->raise();
        S.LastFileListText.clear();
        S.LastPastedTextDigest.clear();
        S.LastCompletedTextDigest.clear();
        S.LastWrittenTextDigest.clear();
        S.ApplyStyleFirst = false;
        if (!PictureChanged()) {
            DoDefault = false;
            return;
        }
        S.ClipType = 0;
        DoDefault = false;
        ShowPictureView();
        imgImage->setPicture(PastedPicture);
        ForgetLastClipFile();
        UpdateNotFitIndicator();
        ShowClipTypeLetter(0);
        ClipChangedFeedback();
        UpdateClipInfo();
        if (!clipboard_.hasFormat(ClipboardFormat::Marker))
            SaveImageClip(false);
    } else if (!clipboard_.hasFormat(ClipboardFormat::FileDrop)) {
        S.LastPictureDigest.clear();
        S.LastFileListText.clear();
        S.LastWrittenPictureDigest.clear();
        S.ApplyStyleFirst = false;
        if (!TextClipChanged())
            return;
        S.ClipType = 2;
        ReleasePicture();
        RichViewEdit->richDocument().styles.deleteTextStylesFrom(1);
        DoDefault = true;
        ShowTextView();
        ClipChangedFeedback();
        if (PreparedForClipboard() && RichViewEdit->richDocument().styles == Prepared->viewerStyles) {
            // What the paste would insert is there already, read and normalised.
            DoDefault = false;
            RichViewEdit->showDocument(Prepared->viewerDocument);
            RichViewEdit->notifyChange();
        }
    } else {
        S.LastPictureDigest.clear();
        S.LastPastedTextDigest.clear();
        S.LastCompletedTextDigest.clear();
        S.LastWrittenTextDigest.clear();
        S.LastWrittenPictureDigest.clear();
        if (!ReadDroppedFiles()) {
            DoDefault = false;
            return;
        }
        S.ClipType = 1;
        DoDefault = false;
        ReleasePicture();
        ShowFileList();
        ForgetLastClipFile();
        UpdateNotFitIndicator();
        ShowClipTypeLetter(1);
        ClipChangedFeedback();
        UpdateClipInfo();
        if (!clipboard_.hasFormat(ClipboardFormat::Marker))
            SaveFilesClip(false);
    }
}

void TformMain::RichViewEditChange()
{
    if (S.ClipType != 2)
        return;
    if (ViewerTrimmedText().isEmpty())
        return;
    if (withinWindow(S.LastTextChangeTick))
        return;
    S.LastTextChangeTick = platform::tickCount();
    if (S.ClipType != 2)
        return;
    UpdateNotFitIndicator();
    const QString digest = RvfMd5Hex();
    if (digest.compare(S.LastCompletedTextDigest, Qt::CaseInsensitive) == 0)
        return;
    S.LastCompletedTextDigest = digest;
    richtext::Document& document = RichViewEdit->richDocument();
    if (Prepared && IsPreparedDocument(document, Prepared->viewerDocument)) {
        RichViewEdit->showDocument(Prepared->linkedDocument);
    } else {
        URLScan::DetectHyperlinks(document.items, true, [&styles = document.styles](int style, int& linkStyle, bool toHypertext) {
            HyperlinkStyleCallback(styles, style, linkStyle, toHypertext);
        });
        RichViewEdit->format();
    }
    ShowClipTypeLetter(2);
    UpdateClipInfo();
    ForgetLastClipFile();
    if (!clipboard_.hasFormat(ClipboardFormat::Marker))
        SaveTextClip(false);
}

void TformMain::HyperlinkStyleCallback(richtext::StyleSheet& styles, int style, int& linkStyle, bool toHypertext)
{
    richtext::TextStyle link = styles.textStyle(style);
    link.jump = toHypertext;
    link.underline = toHypertext;
    link.color = toHypertext ? QColor(0, 0, 255) : QColor(Qt::black);
    linkStyle = styles.findTextStyle(link, style);
    if (linkStyle < 0) {
        link.standard = false;
        linkStyle = styles.appendTextStyle(link);
    }
}

void TformMain::OpenClipboardWithRetry()
{
    for (int attempt = 1;; ++attempt) {
        if (clipboard_.open())
            return;
        if (attempt == openTries)
            throw std::runtime_error("Clipboard Access Error 4");
    }
}

void TformMain::ReleasePicture()
{
    // A big picture's pixels and file images are of no use once another kind of clip
    // is on view.
    PastedPicture = QImage();
    imgImage->setPicture(QImage());
    ReleasePictureFileImages();
}

void TformMain::ReleasePictureFileImages()
{
    BitmapCache.clear();
    BitmapCacheDigest.clear();
    PngCache.clear();
}

bool TformMain::PictureChanged()
{
    PastedPicture = clipboard_.image();
    if (PastedPicture.isNull()) {
        // A picture in a format that can be decoded is a clip, never to be lost in silence.
        if (clipboard_.hasFormat(ClipboardFormat::Bitmap))
            TellAboutClip(unreadablePicture, (unreadablePicture + u' ' + clipboard_.pictureProblem()).trimmed());
        throw std::runtime_error("Unsupported clipboard format");
    }
    QString digest;
    try {
        digest = BitmapMd5Hex(PastedPicture);
    } catch (const PictureEncodingError& error) {
        TellAboutClip(QString::fromUtf8(error.what()), QString::fromUtf8(error.what()));
        throw;
    }
    if (digest.compare(S.LastPictureDigest, Qt::CaseInsensitive) == 0)
        return false;
    S.LastPictureDigest = digest;
    return true;
}

QString TformMain::BitmapMd5Hex(const QImage& bitmap) const
{
    const QByteArray& fileImage = BitmapFileImage(bitmap);
    if (BitmapCacheDigest.isEmpty())
        BitmapCacheDigest = Md5HexOf(fileImage);
    return BitmapCacheDigest;
}

const QByteArray& TformMain::BitmapFileImage(const QImage& bitmap) const
{
    // A picture is digested by the picture test and by the writer, and measured for
    // the clip information: its bitmap file image and its digest are made once.
    if (bitmap.cacheKey() != BitmapCacheKey || BitmapCache.isEmpty()) {
        BitmapCacheDigest.clear();
        BitmapCache = bitmapFileImage(bitmap);
        BitmapCacheKey = bitmap.cacheKey();
    }
    return BitmapCache;
}

bool TformMain::PreparedForClipboard() const
{
    return Prepared && Prepared->forms == TextClipForms::of(clipboard_);
}

bool TformMain::TextClipChanged()
{
    QString digest;
    if (PreparedForClipboard()) {
        digest = Prepared->pastedDigest;
    } else {
        richtext::Document newRve;
        richtext::insertFromClipboard(newRve, clipboard_);
        digest = nativeDigest(newRve);
    }
    if (digest.compare(S.LastPastedTextDigest, Qt::CaseInsensitive) == 0)
        return false;
    S.LastPastedTextDigest = digest;
    return true;
}

QString TformMain::RvfMd5Hex() const
{
    const richtext::Document& document = RichViewEdit->richDocument();
    if (Prepared && IsPreparedDocument(document, Prepared->viewerDocument))
        return Prepared->viewerDigest;
    if (Prepared && IsPreparedDocument(document, Prepared->linkedDocument))
        return Prepared->linkedDigest;
    return nativeDigest(document);
}

bool TformMain::ReadDroppedFiles()
{
    S.DroppedFiles.clear();
    OpenClipboardWithRetry();
    try {
        S.LongestDroppedPath.clear();
        S.FileEntriesNotLocal = clipboard_.fileEntriesNotLocal();
        for (const QString& path : clipboard_.files()) {
            S.DroppedFiles.append(path);
            S.LongestDroppedPath = LongerText(S.LongestDroppedPath, path);
        }
    } catch (...) {
        clipboard_.close();
        throw;
    }
    clipboard_.close();
    QString listText;
    for (const QString& path : std::as_const(S.DroppedFiles))
        listText += path + QStringLiteral("\r\n");
    // Paths that differ only in letter case name other files here.
    if (S.DroppedFiles.isEmpty() || listText == S.LastFileListText)
        return false;
    S.LastFileListText = listText;
    return true;
}

void TformMain::ShowClipTypeLetter(int clipType)
{
    switch (clipType) {
    case 0: lblClipboardViewType->setText(QStringLiteral("P")); break;
    case 1: lblClipboardViewType->setText(QStringLiteral("F")); break;
    case 2:
        lblClipboardViewType->setText(RichViewEdit->richDocument().styles.textStyleCount() < 2 ? QStringLiteral("T")
                                                                                           : QStringLiteral("R"));
        break;
    default: break;
    }
}
