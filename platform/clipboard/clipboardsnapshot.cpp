/*
 * Plans which targets one read of the clipboard fetches, and decodes the fetched data into a
 * ClipboardSnapshot. A reader builds a ReadPlan from the offered targets, then calls next with
 * what it has fetched so far and fetches each target it returns, until next gives nothing.
 * snapshotOf then turns the finished ClipboardTransfer into content, the set of offered kinds, the
 * declared BMP depth and any picture problem. Both sides take names and order from targetsOf, so
 * the target that is planned for a kind is the one that is decoded.
 */
#include "platform/clipboard/clipboardsnapshot.h"

#include "platform/clipboard/clipboardformats.h"
#include "platform/pictures/picturedecoding.h"

namespace platform {

namespace {

// The first target in targetsOf's order wins, not the first in the owner's list: with "STRING" and
// "UTF8_STRING" both offered, "UTF8_STRING" is chosen.
std::optional<QString> firstOffered(const QStringList& offered, ClipboardFormat format)
{
    for (const QString& target : targetsOf(format)) {
        if (offered.contains(target))
            return target;
    }
    return std::nullopt;
}

bool offersAny(const QStringList& offered, ClipboardFormat format)
{
    return firstOffered(offered, format).has_value();
}

const QString bmpTarget = QStringLiteral("image/bmp");

// The URI list is tried first. The copied-files target is used only when the URI list is missing
// or holds no local file, and its result is returned even when it is empty.
std::optional<FileListEntries> filesOf(const QHash<QString, QByteArray>& fetched)
{
    const QStringList targets = targetsOf(ClipboardFormat::FileDrop);
    if (const auto list = fetched.constFind(targets[0]); list != fetched.cend()) {
        if (auto files = filesFromUriList(*list))
            return files;
    }
    if (const auto copied = fetched.constFind(targets[1]); copied != fetched.cend())
        return filesFromGnomeCopiedFiles(*copied);
    return std::nullopt;
}

}  // namespace

// The mark is fetched only when secrets are left unread and the owner offers the hint target.
ReadPlan::ReadPlan(const QStringList& offered, Depth depth, Secrets secrets)
    : asksSecretHint_(secrets == Secrets::LeftUnread && offered.contains(QLatin1String(secretHintTarget)))
{
    const QStringList raster = rasterTargets(offered);
    const bool picture = !raster.isEmpty() || offersAny(offered, ClipboardFormat::Metafile)
                         || offersAny(offered, ClipboardFormat::Tiff) || offersAny(offered, ClipboardFormat::Gif);
    // A picture offered without any text plans no file list, rich text or text, so an availability
    // read of it fetches nothing. Example: offering "image/jpeg" and "image/bmp" gives raster
    // {"image/bmp", "image/jpeg"}, so BMP is fetched once, both as the picture and for its depth.
    if (picture && !offersAny(offered, ClipboardFormat::Text)) {
        if (depth == Depth::Availability)
            return;
        if (!raster.isEmpty())
            otherTargets_.append(raster.first());
        if (offered.contains(bmpTarget) && !otherTargets_.contains(bmpTarget))
            otherTargets_.append(bmpTarget);
        return;
    }
    for (const QString& target : targetsOf(ClipboardFormat::FileDrop)) {
        if (offered.contains(target))
            fileTargets_.append(target);
    }
    // An availability read stops after the file targets: only their data can tell local files from
    // web addresses.
    if (depth == Depth::Availability)
        return;
    // One target each, in this order: the native form, then RTF, then text.
    for (const ClipboardFormat format : {ClipboardFormat::NativeRichText, ClipboardFormat::RichText, ClipboardFormat::Text}) {
        if (const auto target = firstOffered(offered, format))
            otherTargets_.append(*target);
    }
}

std::optional<QString> ReadPlan::next(const QHash<QString, QByteArray>& fetched) const
{
    // The mark comes first, so that nothing of a secret is ever asked for.
    if (asksSecretHint_) {
        if (!fetched.contains(QLatin1String(secretHintTarget)))
            return QString::fromLatin1(secretHintTarget);
        // A mark that reads "secret" ends the plan there. A mark with any other data lets planning
        // go on as usual.
        if (markedSecret(fetched))
            return std::nullopt;
    }
    for (const QString& target : fileTargets_) {
        if (!fetched.contains(target))
            return target;
    }
    // A list of files is all the clip is; addresses of web pages are a text.
    if (!fileTargets_.isEmpty() && filesOf(fetched))
        return std::nullopt;
    // Once the file targets are fetched without yielding a file list, reading goes on here, so a
    // URI list of web addresses is taken as text.
    for (const QString& target : otherTargets_) {
        if (!fetched.contains(target))
            return target;
    }
    return std::nullopt;
}

bool markedSecret(const QHash<QString, QByteArray>& fetched)
{
    const auto hint = fetched.constFind(QLatin1String(secretHintTarget));
    // Only the exact bytes "secret" mark a clip; a hint target with other data does not.
    return hint != fetched.cend() && *hint == secretHintData;
}

QString textOfTarget(const QString& target, const QByteArray& data)
{
    // "STRING" is Latin-1 as X11 defines it; every other text target, "TEXT" included, is read as
    // UTF-8.
    if (target == QLatin1String("STRING"))
        return QString::fromLatin1(data);
    return QString::fromUtf8(data);
}

QImage decodePicture(const QByteArray& data, QString* problem)
{
    return readBoundedPicture(data, problem);
}

ClipboardSnapshot snapshotOf(const ClipboardTransfer& transfer)
{
    ClipboardSnapshot snapshot;
    snapshot.requests = transfer.requests;
    snapshot.readFailed = transfer.failed;
    // A failed read keeps only the request count and the failure flag, and a secret one only the
    // flag as well: neither gets offered kinds or content.
    if (transfer.failed)
        return snapshot;
    const QStringList& offered = transfer.offered;
    const auto& fetched = transfer.fetched;
    snapshot.markedSecret = markedSecret(fetched);
    if (snapshot.markedSecret)
        return snapshot;
    // These kinds count as offered from their target names alone, so they may lack fetched data.
    // Bitmap and FileDrop are decided below: one needs rasterTargets, the other the list's data.
    for (const ClipboardFormat format : {ClipboardFormat::Text, ClipboardFormat::RichText, ClipboardFormat::NativeRichText,
                                         ClipboardFormat::Metafile, ClipboardFormat::Tiff, ClipboardFormat::Gif,
                                         ClipboardFormat::Marker}) {
        if (offersAny(offered, format))
            snapshot.offered.insert(format);
    }
    snapshot.content.marker = snapshot.offered.contains(ClipboardFormat::Marker);

    const QStringList raster = rasterTargets(offered);
    if (!raster.isEmpty()) {
        snapshot.offered.insert(ClipboardFormat::Bitmap);
        // Only the first raster target is decoded, which is the one the plan fetches. A failure
        // leaves the image empty and puts the reason in pictureProblem.
        if (const auto data = fetched.constFind(raster.first()); data != fetched.cend()) {
            QImage picture = decodePicture(*data, &snapshot.pictureProblem);
            if (!picture.isNull())
                snapshot.content.image = std::move(picture);
        }
    }
    // The depth is taken whenever BMP was fetched, even when another raster target gave the
    // picture.
    if (const auto bmp = fetched.constFind(bmpTarget); bmp != fetched.cend())
        snapshot.declaredBitDepth = bmpBitDepth(*bmp);

    if (auto files = filesOf(fetched)) {
        snapshot.offered.insert(ClipboardFormat::FileDrop);
        snapshot.content.files = std::move(files->files);
        snapshot.fileEntriesNotLocal = files->notLocal;
    }
    // Each of these is filled only if its first offered target was fetched, so a picture-only or
    // file-list read leaves them empty.
    if (const auto target = firstOffered(offered, ClipboardFormat::NativeRichText); target && fetched.contains(*target))
        snapshot.content.nativeRichText = fetched.value(*target);
    if (const auto target = firstOffered(offered, ClipboardFormat::RichText); target && fetched.contains(*target))
        snapshot.content.richText = fetched.value(*target);
    if (const auto target = firstOffered(offered, ClipboardFormat::Text); target && fetched.contains(*target))
        snapshot.content.text = textOfTarget(*target, fetched.value(*target));
    return snapshot;
}

}  // namespace platform
