#pragma once

#include <QByteArray>
#include <QImage>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <stdexcept>

namespace platform {

// The kinds of clipboard content the programs ask for, each standing for the X11
// targets that carry it (see the format map in clipboardformats.cpp).
enum class ClipboardFormat {
    Text,            // plain text in any text target
    RichText,        // RTF
    NativeRichText,  // our rich-text component's own document form
    Bitmap,          // a raster picture Qt decodes (PNG, BMP, JPEG, ...)
    Metafile,        // WMF, EMF or SVG: a picture without a bitmap
    Tiff,
    Gif,
    FileDrop,        // a list of local files
    Marker,          // the target "Vostrel Message"
};

// What a program puts on the clipboard in one step; empty members are not offered.
struct ClipboardContent {
    std::optional<QString> text;
    std::optional<QByteArray> richText;
    std::optional<QByteArray> nativeRichText;
    std::optional<QImage> image;
    std::optional<QStringList> files;
    bool marker = false;  // adds "Vostrel Message": 60 zero bytes
    // A picture's PNG file image, offered as image/png byte for byte: a stored picture
    // goes back without being decoded and encoded again.
    std::optional<QByteArray> png;
};

// Raised when the clipboard cannot be opened.
class ClipboardAccessError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The system clipboard (on X11 the CLIPBOARD selection). Change notices arrive
// queued on the main thread once the new content has been read; the queries answer
// from that read and never wait for the clipboard's owner.
class Clipboard : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Keeps the content as it is until the hold ends, as the system keeps it while a
    // program has the clipboard open: whoever reads it meanwhile takes it in whole,
    // whatever its owner does (a program that ends right after handing over a clip
    // takes its content along on X11). The newest change that comes meanwhile takes
    // effect, and is announced, once the last hold ends. Holds nest.
    void hold();
    void release();

    // An access session, as the system's clipboard is opened before it is read or
    // written and closed afterwards; sessions nest. Opening may fail.
    virtual bool open() = 0;
    virtual void close() = 0;

    // Availability query: true when the clipboard offers content of this kind.
    virtual bool hasFormat(ClipboardFormat format) const = 0;

    virtual QString text() const = 0;
    virtual QByteArray richText() const = 0;
    virtual QByteArray nativeRichText() const = 0;
    // The raster picture; a null image when there is none, it cannot be decoded or it
    // is too big to be (see platform/pictures).
    virtual QImage image() const = 0;
    // The colour depth the owner declared for the picture (bits per pixel of a BMP
    // header), when it offers one.
    virtual std::optional<int> declaredBitDepth() const = 0;
    // Local paths of a file list, in the clipboard's order.
    virtual QStringList files() const = 0;
    // How many entries of that list name no local file (a web address beside
    // files, say) and are not among the paths.
    virtual int fileEntriesNotLocal() const = 0;
    // The clipboard's owner did not hand over its content in time (or sent more than
    // can be taken): the content cannot be known.
    virtual bool readFailed() const = 0;
    // Why an offered raster picture cannot be decoded; empty when it can or none is offered.
    virtual QString pictureProblem() const = 0;
    // Its owner marked the clip as a secret, as password managers mark a password:
    // nothing of it can be read. Only a clipboard read at every change asks for the mark.
    virtual bool markedSecret() const = 0;
    // False until the content the clipboard held at start has been read.
    virtual bool contentKnown() const = 0;

    virtual void setContent(const ClipboardContent& content) = 0;
    virtual void clear() = 0;

signals:
    void changed();

protected:
    // Puts a change of the content into effect, unless the content is held: then it
    // waits for the hold's end in place of any change that waited before (whose
    // content goes at once). True when it took effect; the caller announces it.
    bool takeEffectUnlessHeld(std::function<void()> change);

private:
    int holds_ = 0;
    std::function<void()> waitingChange_;
};

// True when the clipboard offers nothing that can be taken in: no owner, none of
// the kinds above, or a clip that its owner marked as a secret.
bool holdsNothing(const Clipboard& clipboard);

// The name of the registered marker target, exactly.
inline constexpr char markerTargetName[] = "Vostrel Message";
inline constexpr int markerSize = 60;

}  // namespace platform
