#pragma once

#include "history-browser/storedclipheader.h"

#include "richtext/richviewedit.h"

#include <QColor>
#include <QFutureWatcher>
#include <QObject>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

// Reading a stored text clip for the editor: the file read, its addresses made links
// and its view rendered. A small clip is read at once; a big one on a worker, so that
// the window never waits for a clip of many megabytes.
namespace TextClipLoad {

// Files up to this size are read on the window's thread: they take a few
// milliseconds.
inline constexpr qint64 InlineBytes = 256 * 1024;
// A shown document of up to this many characters is laid out, and saved, on the
// window's thread at once.
inline constexpr int InlineCharacters = 256 * 1024;

// A clip of more lines than this shows only these: beyond some two million lines
// Qt's layout of the view never ends, and zooming in makes lines taller.
inline constexpr qsizetype ShownLinesAtMost = 1'000'000;
// Of a bigger clip file only this start is read and shown: what a view holds and
// lays out grows with the text to many times its size.
inline constexpr qint64 ShownBytesAtMost = 32 * 1024 * 1024;

struct Request {
    QString path;
    richtext::StyleSheet styles;  // the editor's styles, which the clip's join
    QColor textColor;             // of text that is no link
    QString term;                 // its first occurrence is found; none when empty
    qsizetype shownLines = ShownLinesAtMost;
    qint64 shownBytes = ShownBytesAtMost;
};

// Why the view holds only the start of a clip.
enum class Cut {
    None,
    Lines,  // it has more lines than are shown
    Bytes,  // its file is bigger than is read
};

struct Result {
    // The first screens of a big clip, shown while the rest is read.
    bool partial = false;
    Cut cut = Cut::None;
    richtext::RenderedDocument document;
    std::optional<QString> error;  // the file could not be read
    // What the file holds beside the text shown.
    StoredClipHeader storedHeader;
    // The first occurrence of the term in the view; -1 when there is none.
    int foundStart = -1;
    int foundEnd = -1;
};

// A clip of more characters than this first shows its start, in a view of its own.
inline constexpr int PartialCharacters = 32 * 1024;

// Reads and renders the clip; cancelled, asked between the steps and while the view
// is rendered, leaves the result without a view. A big clip's start goes to partial
// first, when it is given.
Result Read(const Request& request, const std::function<bool()>& cancelled = {},
            const std::function<void(Result)>& partial = {});

// Makes the addresses of a document links in the blue link style; text that stops
// being a link takes the given colour. Cancelled, it leaves the items incomplete.
void DetectHyperlinks(richtext::Document& document, const QColor& textColor,
                      const std::function<bool()>& cancelled = {});

// Renders the text of a plain clip on show, as Read renders a plain clip's file.
Result RenderPlainText(const QString& text, const richtext::StyleSheet& styles, const QColor& textColor,
                       const std::function<bool()>& cancelled = {});

}  // namespace TextClipLoad

// Runs TextClipLoad::Read on a worker, one clip at a time: a new load or Cancel drops
// the running one, whose view and model are freed away from the window's thread. A load also
// ends when the program is terminating. A clip already read is rendered anew the same
// way (in another font, say).
class TextClipLoader : public QObject {
    Q_OBJECT
public:
    using ResultPointer = std::shared_ptr<TextClipLoad::Result>;
    explicit TextClipLoader(QObject* parent = nullptr);
    ~TextClipLoader() override;

    void Start(const TextClipLoad::Request& request);
    // Renders the document of a clip on show into a view of its own; a plain clip from
    // its text, which an edited view gives without its model being recovered.
    void Render(const QString& path, richtext::Document document);
    void RenderPlainText(const QString& path, std::function<QString()> text, richtext::StyleSheet styles,
                         const QColor& textColor);
    void Cancel();
    bool IsLoading() const { return running_ != nullptr; }

signals:
    // The start of a big clip (partial), then the whole clip.
    void Loaded(const QString& path, const TextClipLoader::ResultPointer& result);

private:
    struct Task {
        QString path;
        std::atomic<bool> cancelled{false};
    };
    using Cancelled = std::function<bool()>;
    using Partial = std::function<void(TextClipLoad::Result)>;
    void Run(const QString& path, std::function<TextClipLoad::Result(const Cancelled&, const Partial&)> work);
    void Arrived(const std::shared_ptr<Task>& task, const ResultPointer& result);

    std::shared_ptr<Task> running_;
};
