#pragma once

#include "platform/clipboard/clipboard.h"

#include <QSet>

namespace platform {

// An in-memory clipboard for tests. Setting content queues its changed() notice to
// the event loop, as the desktop's clipboard does, and waits while the content is
// held; opens can be made to fail.
class FakeClipboard : public Clipboard {
    Q_OBJECT
public:
    using Clipboard::Clipboard;

    bool open() override;
    void close() override;
    bool hasFormat(ClipboardFormat format) const override;
    QString text() const override;
    QByteArray richText() const override;
    QByteArray nativeRichText() const override;
    QImage image() const override;
    std::optional<int> declaredBitDepth() const override;
    QStringList files() const override;
    int fileEntriesNotLocal() const override { return fileEntriesNotLocal_; }
    bool readFailed() const override { return readFailed_; }
    bool contentKnown() const override { return true; }
    QString pictureProblem() const override;
    bool markedSecret() const override { return markedSecret_; }
    void setContent(const ClipboardContent& content) override;
    void clear() override;

    // Formats offered without readable data, such as a metafile alone.
    void offerWithoutData(const QSet<ClipboardFormat>& formats);
    void setDeclaredBitDepth(std::optional<int> bits) { bitDepth_ = bits; }
    // A change whose read did not complete, as an owner that never answers makes it.
    void changeWithFailedRead();
    // A change to content that its owner marks as a secret, as a password manager does.
    void changeToSecret(const ClipboardContent& content);
    void setPictureProblem(const QString& problem) { pictureProblem_ = problem; }
    // Entries of the file list set next that name no local file.
    void setFileEntriesNotLocal(int count) { fileEntriesNotLocal_ = count; }
    // The next `count` opens fail, after `successesFirst` more have succeeded.
    void failNextOpens(int count, int successesFirst = 0)
    {
        failingOpens_ = count;
        successesBeforeFailing_ = successesFirst;
    }

    // The PNG file image put on the clipboard as it is; empty when none was.
    QByteArray png() const;
    int openCount() const { return openCount_; }
    // How many questions about the content were asked (availability included).
    int contentReads() const { return contentReads_; }
    int openSessions() const { return openSessions_; }

private:
    enum class Read { Whole, Failed, Secret };
    void change(const ClipboardContent& content, Read read);

    ClipboardContent content_;
    QSet<ClipboardFormat> withoutData_;
    std::optional<int> bitDepth_;
    int fileEntriesNotLocal_ = 0;
    bool readFailed_ = false;
    bool markedSecret_ = false;
    QString pictureProblem_;
    int failingOpens_ = 0;
    int successesBeforeFailing_ = 0;
    int openCount_ = 0;
    int openSessions_ = 0;
    mutable int contentReads_ = 0;
};

}  // namespace platform
