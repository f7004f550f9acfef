#pragma once

#include "platform/clipboard/clipboard.h"
#include "platform/clipboard/clipboardsnapshot.h"
#include "platform/clipboard/x11clipboardreader.h"

namespace platform {

// The desktop's clipboard, the CLIPBOARD selection on X11. Writing goes through
// QClipboard. Read at every change (the clipboard manager), it is read on a thread of
// its own (see X11ClipboardReader) and the queries answer from the last read, so none
// of them waits for the clipboard's owner. Read on demand (a program that only now and
// then pastes), a change costs nothing: the first query after it reads the clipboard
// and waits for that read; an availability query reads only what it needs.
class SystemClipboard : public Clipboard {
    Q_OBJECT
public:
    using Reading = X11ClipboardReader::Reading;

    explicit SystemClipboard(QObject* parent = nullptr, Reading reading = Reading::AtEveryChange);
    ~SystemClipboard() override;

    // How many times the clipboard was read.
    int readsMade() const;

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
    bool markedSecret() const override;
    bool contentKnown() const override { return contentKnown_; }
    void setContent(const ClipboardContent& content) override;
    void clear() override;

private:
    // On demand: reads the clipboard to that depth when a change has come since it
    // was last read so deep.
    void bringUpToDate(ReadPlan::Depth depth) const;

    X11ClipboardReader* reader_ = nullptr;
    Reading reading_;
    mutable ClipboardSnapshot snapshot_;
    mutable bool contentKnown_ = false;
    // On demand: how far the clipboard's present content has been read.
    enum class Known { Nothing, Availability, Content };
    mutable Known known_ = Known::Nothing;
};

}  // namespace platform
