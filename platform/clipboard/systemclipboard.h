#pragma once

#include "platform/clipboard/clipboard.h"

class QMimeData;

namespace platform {

// The desktop's clipboard through QClipboard: the CLIPBOARD selection on X11.
class SystemClipboard : public Clipboard {
    Q_OBJECT
public:
    explicit SystemClipboard(QObject* parent = nullptr);

    bool open() override;
    void close() override;
    bool hasFormat(ClipboardFormat format) const override;
    QString text() const override;
    QByteArray richText() const override;
    QByteArray nativeRichText() const override;
    QImage image() const override;
    std::optional<int> declaredBitDepth() const override;
    QStringList files() const override;
    void setContent(const ClipboardContent& content) override;
    void clear() override;

private:
    const QMimeData* offer() const;
    QStringList offeredTargets() const;
    QByteArray firstOffered(ClipboardFormat format) const;
};

}  // namespace platform
