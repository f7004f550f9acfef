#pragma once

#include "platform/clipboard/clipboard.h"

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QStringList>

#include <optional>

namespace platform {

// What one read of the clipboard brought: the targets its owner offered and the
// data of those that were fetched, by target name.
struct ClipboardTransfer {
    bool hasOwner = false;
    QStringList offered;
    QHash<QString, QByteArray> fetched;
    // The owner did not answer in time or sent more than can be taken: the read
    // gave nothing that could be trusted.
    bool failed = false;
    int requests = 0;  // X requests the read made
};

// The targets a read fetches, each once: only those the intake can take. A picture
// without text needs its first raster target (and the BMP header for its declared
// depth); anything else a file list first, then our native form, RTF and text.
class ReadPlan {
public:
    // What a read is for: the whole content, or only which kinds are offered (which
    // needs the data of a file list, as web addresses in its targets are no files).
    enum class Depth { Content, Availability };
    // Whether a clip that its owner marks as a secret is read. A clipboard history
    // asks for the mark first and then leaves such a clip unread; a paste the user
    // asked for takes it as any other content.
    enum class Secrets { Read, LeftUnread };

    explicit ReadPlan(const QStringList& offered, Depth depth = Depth::Content, Secrets secrets = Secrets::Read);
    // The next target to fetch after those already fetched; nothing when done.
    std::optional<QString> next(const QHash<QString, QByteArray>& fetched) const;

private:
    bool asksSecretHint_ = false;
    QStringList fileTargets_;
    QStringList otherTargets_;
};

// Whether the data of a read mark the clip as a secret (see secretHintTarget).
bool markedSecret(const QHash<QString, QByteArray>& fetched);

// The clipboard's content as one read found it, decoded.
struct ClipboardSnapshot {
    ClipboardContent content;
    QSet<ClipboardFormat> offered;  // also formats whose data is missing or unreadable
    std::optional<int> declaredBitDepth;
    int fileEntriesNotLocal = 0;
    bool readFailed = false;
    // Its owner marked it as a secret: nothing of it was read, and it offers nothing.
    bool markedSecret = false;
    QString pictureProblem;  // why an offered picture could not be decoded
    int requests = 0;
};

ClipboardSnapshot snapshotOf(const ClipboardTransfer& transfer);

// The text of a text target, decoded as that target is defined.
QString textOfTarget(const QString& target, const QByteArray& data);

// A raster picture from its file image; a null picture and the reason when it
// cannot be decoded or is too big to be (see platform/pictures).
QImage decodePicture(const QByteArray& data, QString* problem = nullptr);

}  // namespace platform
