/*
 * Turns a stored text clip into clipboard content, at once or on a worker thread. A rich clip is
 * read as RTF and made into rich content. A plain clip gives its body lines joined by LF as text.
 * An empty result gives nothing. MakeTextClipClipboardContentBeside catches any exception of the
 * maker into the result, so done always gets a TextClipContentRead. For slow work it sets a busy
 * cursor, which is restored once, by whichever comes first: the finished signal or the watcher's
 * destruction.
 */
#include "history-browser/textclipcopy.h"

#include "common/clipfiles.h"
#include "history-browser/textclipcontent.h"
#include "common/vostrelcommon.h"
#include "platform/folders/folders.h"
#include "richtext/clipboardcontent.h"
#include "richtext/rtfreader.h"

#include "history-browser/textclipload.h"

#include <QFileInfo>
#include <QFutureWatcher>
#include <QGuiApplication>
#include <QtConcurrent/QtConcurrentRun>

#include <memory>
#include <utility>

std::optional<platform::ClipboardContent> TextClipClipboardContent(const QString& fileName, const QByteArray& content)
{
    std::optional<platform::ClipboardContent> copy;
    if (ClipFiles::IsRichTextClip(fileName)) {
        const std::optional<richtext::Document> document = richtext::readRtf(content);
        // An unreadable RTF and an RTF without items both give nothing to copy.
        if (!document || document->items.isEmpty())
            return std::nullopt;
        copy = richtext::clipboardContentOf(*document, true);
    } else {
        // Decoded as the editor shows it: older clips in the ANSI code page come back right.
        const QString text = TextClipContent::PlainClipBodyLines(content).join(QLatin1Char('\n'));
        if (text.isEmpty())
            return std::nullopt;
        copy = platform::ClipboardContent();
        copy->text = text;
    }
    return copy;
}

namespace {

std::optional<platform::ClipboardContent> ReadTextClipClipboardContent(const QString& path)
{
    QString reason;
    const std::optional<QByteArray> content = platform::readRegularFile(path, &reason);
    if (!content)
        throw VostrelCommon::FileIoError::CannotOpen(path, reason);
    return TextClipClipboardContent(path, *content);
}

}  // namespace

void ReadTextClipClipboardContentBeside(QObject* receiver, const QString& path,
                                        const std::function<void(const TextClipContentRead&)>& done)
{
    // A missing file has size 0, so it takes the quick path and its read error reaches done at
    // once.
    MakeTextClipClipboardContentBeside(receiver, QFileInfo(path).size() <= TextClipLoad::InlineBytes,
                                       [path] { return ReadTextClipClipboardContent(path); }, done);
}

void MakeTextClipClipboardContentBeside(QObject* receiver, bool quick, const TextClipContentMaker& make,
                                        const std::function<void(const TextClipContentRead&)>& done)
{
    const auto made = [make] {
        TextClipContentRead result;
        try {
            result.content = make();
        } catch (...) {
            result.failure = std::current_exception();
        }
        return result;
    };
    if (quick) {
        done(made());
        return;
    }
    // The busy cursor shows while the worker makes it, and goes also when the receiver
    // goes first.
    QGuiApplication::setOverrideCursor(Qt::BusyCursor);
    // Shared by both connections; the exchange makes the second restore a no-op.
    const auto restored = std::make_shared<bool>(false);
    const auto restoreCursor = [restored] {
        if (!std::exchange(*restored, true))
            QGuiApplication::restoreOverrideCursor();
    };
    // Owned by the receiver: it goes with the receiver, and then done never runs, since the
    // finished connection's context is the receiver.
    auto* watcher = new QFutureWatcher<TextClipContentRead>(receiver);
    QObject::connect(watcher, &QObject::destroyed, restoreCursor);
    QObject::connect(watcher, &QFutureWatcherBase::finished, receiver, [watcher, done, restoreCursor] {
        restoreCursor();
        // The watcher is deleted only back in the event loop, so its result is still read after
        // this.
        watcher->deleteLater();
        done(watcher->result());
    });
    watcher->setFuture(QtConcurrent::run(made));
}
