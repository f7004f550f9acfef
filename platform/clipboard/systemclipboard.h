#pragma once

#include "platform/clipboard/clipboard.h"
#include "platform/clipboard/clipboardsnapshot.h"

namespace platform {

class X11ClipboardReader;

// The desktop's clipboard, the CLIPBOARD selection on X11. It is read on a thread of
// its own at every change (see X11ClipboardReader); the queries answer from the last
// read, so none of them waits for the clipboard's owner. Writing goes through QClipboard.
class SystemClipboard : public Clipboard {
    Q_OBJECT
public:
    explicit SystemClipboard(QObject* parent = nullptr);
    ~SystemClipboard() override;

    bool open() override;
    void close() override;
    bool hasFormat(ClipboardFormat format) const override;
    QString text() const override;
    QByteArray richText() const override;
    QByteArray nativeRichText() const override;
    QImage image() const override;
    std::optional<int> declaredBitDepth() const override;
    QStringList files() const override;
    int fileEntriesNotLocal() const override { return snapshot_.fileEntriesNotLocal; }
    bool readFailed() const override;
    QString pictureProblem() const override;
    bool contentKnown() const override { return contentKnown_; }
    void setContent(const ClipboardContent& content) override;
    void clear() override;

private:
    X11ClipboardReader* reader_ = nullptr;
    ClipboardSnapshot snapshot_;
    bool contentKnown_ = false;
};

}  // namespace platform
