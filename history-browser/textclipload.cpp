/*
 * Reads a stored text clip into a rendered view, either on the calling thread through
 * TextClipLoad::Read or on a worker through TextClipLoader. Read goes through ReadModel, which
 * reads the start of the file and turns plain lines or RTF into a document model, then cuts it to
 * the shown lines, makes its addresses links and renders the view. A big clip's start is rendered
 * and handed to partial before the rest. Each step that grows with the clip asks the cancelled
 * callback, and a model given up on is handed to disposeOfDocument. TextClipLoader keeps one
 * running Task whose atomic flag the worker polls, and it disposes of the results of a task it has
 * dropped instead of emitting them.
 */
#include "history-browser/textclipload.h"

#include "history-browser/textclipcontent.h"

#include "common/clipfiles.h"
#include "common/urlscan.h"
#include "common/vostrelcommon.h"
#include "platform/app/terminating.h"
#include "platform/folders/folders.h"
#include "richtext/clipboardcontent.h"
#include "richtext/documentdisposal.h"
#include "richtext/paragraphpieces.h"
#include "richtext/rtfreader.h"

#include <QTextDocument>
#include <QtConcurrent/QtConcurrentRun>

#include <cerrno>
#include <new>

namespace TextClipLoad {

namespace {

using Partial = std::function<void(Result)>;
using Cancelled = std::function<bool()>;

// Work that grows with a clip asks this often whether it is still wanted: the
// program's end waits for it.
constexpr qsizetype StepsBetweenChecks = 4096;

// A view of the start of a document, handed to partial.
void ShowStart(richtext::Document document, const Request& request, const Partial& partial)
{
    // Detected without a cancel check: the start is small.
    DetectHyperlinks(document, request.textColor);
    Result start;
    // Marked partial so that Arrived keeps the task running for the whole clip.
    start.partial = true;
    start.document = richtext::renderDocument(std::move(document));
    partial(std::move(start));
}

// A plain clip's lines are paragraphs in text style 0, whose font is the one chosen
// for plain clips; a paragraph or line separator inside a line makes one as well.
// Nothing when cancelled meanwhile.
richtext::ItemList PlainTextItems(const QStringList& lines, const Cancelled& cancelled)
{
    // The reserve is a lower bound: a line with separators gives several items.
    richtext::ItemList items;
    items.reserve(lines.size());
    for (qsizetype index = 0; index < lines.size(); ++index) {
        if (index % StepsBetweenChecks == 0 && cancelled && cancelled())
            return {};
        const QString& line = lines[index];
        if (line.contains(QChar::ParagraphSeparator) || line.contains(QChar::LineSeparator))
            items.append(richtext::documentFromPlainText(line).items);
        else
            items.append(richtext::textItem(line));
    }
    return items;
}

// The lines that hold the first characters of the text, the last one cut there.
QStringList LeadingCharacters(const QStringList& lines, qsizetype characters)
{
    // Each line counts its length plus one for its break: lines "abc" and "defgh" with 6
    // characters give "abc", leaving 2, then "de".
    QStringList leading;
    for (const QString& line : lines) {
        if (characters <= 0)
            break;
        leading.append(line.left(characters));
        characters -= line.size() + 1;
    }
    return leading;
}

// Stops once the count passes atMost, so a huge clip is not counted to its end; the result is
// exact only up to that point.
qsizetype CharacterCount(const QStringList& lines, qsizetype atMost)
{
    qsizetype characters = 0;
    for (qsizetype index = 0; index < lines.size() && characters <= atMost; ++index)
        characters += lines[index].size() + 1;
    return characters;
}

// The clip as a model; an error message when its file cannot be read. A cancelled
// read stops between its steps, with the model incomplete.
std::optional<QString> ReadModel(const Request& request, richtext::Document& document, Cut& cut,
                                 StoredClipHeader& storedHeader, const Cancelled& cancelled,
                                 const Partial& partial)
{
    const auto stopped = [&cancelled] { return cancelled && cancelled(); };
    // A path that is neither clip kind gives no error and an empty model.
    if (!ClipFiles::IsPlainTextClip(request.path) && !ClipFiles::IsRichTextClip(request.path))
        return std::nullopt;
    QString reason;
    std::optional<platform::FileStart> fileStart =
        platform::readRegularFileStart(request.path, request.shownBytes, &reason);
    if (!fileStart)
        return VostrelCommon::FileOpenErrorText(request.path, reason);
    QByteArray& bytes = fileStart->bytes;
    // Taken from the bytes before the plain branch moves them away.
    storedHeader = TextClipContent::StoredHeaderOf(request.path, bytes);
    if (ClipFiles::IsPlainTextClip(request.path)) {
        TextClipContent::ShownLines shown =
            TextClipContent::PlainClipShownLines(std::exchange(bytes, {}), fileStart->wholeFile, request.shownLines);
        // A line cut wins over a byte cut.
        cut = shown.moreLines ? Cut::Lines : shown.moreBytes ? Cut::Bytes : Cut::None;
        if (stopped())
            return std::nullopt;
        // A start is shown only when the clip has more than PartialCharacters characters.
        if (partial && CharacterCount(shown.lines, PartialCharacters) > PartialCharacters) {
            richtext::Document start;
            start.styles = document.styles;
            start.items = PlainTextItems(LeadingCharacters(shown.lines, PartialCharacters), cancelled);
            ShowStart(std::move(start), request, partial);
        }
        document.items = PlainTextItems(std::exchange(shown.lines, {}), cancelled);
    } else {
        // RTF cut short at shownBytes is still read as far as it goes.
        if (!fileStart->wholeFile)
            cut = Cut::Bytes;
        std::optional<richtext::Document> read = richtext::readRtf(bytes, document.styles);
        if (!read)
            return "Cannot read file \"" + request.path + "\".";
        document = std::move(*read);
        if (partial && !stopped()) {
            bool startOnly = false;
            richtext::Document start;
            start.styles = document.styles;
            // startOnly is set only when leadingItems left items out; otherwise the whole document
            // follows soon enough.
            start.items = richtext::leadingItems(document.items, PartialCharacters, &startOnly);
            if (startOnly)
                ShowStart(std::move(start), request, partial);
        }
    }
    return std::nullopt;
}

}  // namespace

void DetectHyperlinks(richtext::Document& document, const QColor& textColor, const std::function<bool()>& cancelled)
{
    URLScan::DetectHyperlinks(
        document.items, true,
        [&](int style, int& linkStyle, bool link) {
            richtext::TextStyle look = document.styles.textStyle(style);
            look.jump = link;
            look.underline = link;
            look.color = link ? QColor(0, 0, 255) : textColor;
            linkStyle = richtext::textStyleAsNeeded(document.styles, look);
        },
        cancelled);
}

Result Read(const Request& request, const std::function<bool()>& cancelled, const Partial& partial)
{
    Result result;
    richtext::Document document;
    document.styles = request.styles;
    // The plain and rich branches leave the model to the steps below.
    result.error = ReadModel(request, document, result.cut, result.storedHeader, cancelled, partial);
    // A cancelled read's model is freed beside, or left to the system at the end.
    const auto stopped = [&] {
        if (!cancelled || !cancelled())
            return false;
        richtext::disposeOfDocument(nullptr, std::move(document));
        return true;
    };
    // An error returns at once, its result without a view.
    if (result.error || stopped())
        return result;
    bool linesCut = false;
    // Cuts the model to request.shownLines; a line cut here replaces an earlier byte cut.
    document.items = richtext::leadingLines(document.items, request.shownLines, &linesCut);
    if (linesCut)
        result.cut = Cut::Lines;
    DetectHyperlinks(document, request.textColor, cancelled);
    if (stopped())
        return result;
    result.document = richtext::renderDocument(std::move(document), cancelled);
    // Only a rendered view is searched; without a term or a view foundStart and foundEnd stay -1.
    if (result.document.view && !request.term.isEmpty())
        std::tie(result.foundStart, result.foundEnd) = richtext::ViewText(*result.document.view).find(request.term);
    return result;
}

Result RenderPlainText(const QString& text, const richtext::StyleSheet& styles, const QColor& textColor,
                       const std::function<bool()>& cancelled)
{
    Result result;
    richtext::Document document;
    document.styles = styles;
    document.items = PlainTextItems(TextClipContent::SplitLines(text), cancelled);
    DetectHyperlinks(document, textColor, cancelled);
    if (cancelled && cancelled())
        richtext::disposeOfDocument(nullptr, std::move(document));
    else
        result.document = richtext::renderDocument(std::move(document), cancelled);
    return result;
}

}  // namespace TextClipLoad

TextClipLoader::TextClipLoader(QObject* parent) : QObject(parent) {}

TextClipLoader::~TextClipLoader()
{
    // Flags the running worker to stop.
    Cancel();
}

void TextClipLoader::Start(const TextClipLoad::Request& request)
{
    // The request is copied into the work, which runs later on the worker.
    Run(request.path, [request](const Cancelled& cancelled, const Partial& partial) {
        return TextClipLoad::Read(request, cancelled, partial);
    });
}

void TextClipLoader::Render(const QString& path, richtext::Document document)
{
    Run(path, [document = std::move(document)](const Cancelled& cancelled, const Partial&) {
        TextClipLoad::Result result;
        result.document = richtext::renderDocument(document, cancelled);
        return result;
    });
}

void TextClipLoader::RenderPlainText(const QString& path, std::function<QString()> text, richtext::StyleSheet styles,
                                     const QColor& textColor)
{
    // The text function is called on the worker, so the text is got there.
    Run(path, [text = std::move(text), styles = std::move(styles), textColor](const Cancelled& cancelled, const Partial&) {
        return TextClipLoad::RenderPlainText(text(), styles, textColor, cancelled);
    });
}

void TextClipLoader::Run(const QString& path,
                         std::function<TextClipLoad::Result(const Cancelled&, const Partial&)> work)
{
    // Drops the running load first: its results come to Arrived as stale.
    Cancel();
    auto task = std::make_shared<Task>();
    task->path = path;
    running_ = task;
    // One watcher per run, deleted once its future has finished.
    auto* watcher = new QFutureWatcher<ResultPointer>(this);
    // Fired for each result: a partial start, if any, then the final one.
    connect(watcher, &QFutureWatcherBase::resultReadyAt, this,
            [this, task, watcher](int index) { Arrived(task, watcher->resultAt(index)); });
    connect(watcher, &QFutureWatcherBase::finished, watcher, &QObject::deleteLater);
    watcher->setFuture(QtConcurrent::run([work = std::move(work), task](QPromise<ResultPointer>& promise) {
        // The worker stops for the task's own flag and for the program's end alike.
        const auto cancelled = [&task] { return task->cancelled.load() || platform::isTerminating(); };
        auto result = std::make_shared<TextClipLoad::Result>();
        try {
            *result = work(cancelled, [&promise](TextClipLoad::Result start) {
                promise.addResult(std::make_shared<TextClipLoad::Result>(std::move(start)));
            });
        } catch (const std::bad_alloc&) {
            // What was taken went with the exception; the user learns why nothing shows.
            result = std::make_shared<TextClipLoad::Result>();
            // Any result built so far is replaced by one holding only the message.
            result->error = "Cannot read file \"" + task->path + "\". " + qt_error_string(ENOMEM);
        }
        // The final result always comes after every partial one.
        promise.addResult(std::move(result));
    }));
}

void TextClipLoader::Cancel()
{
    if (!running_)
        return;
    // The worker stops at its next look at the flag.
    running_->cancelled = true;
    // Without running_, Arrived treats the task's later results as stale.
    running_.reset();
}

void TextClipLoader::Arrived(const std::shared_ptr<Task>& task, const ResultPointer& result)
{
    // A stale result's view and model are handed to disposeOfDocument instead of being shown.
    if (task != running_) {
        richtext::disposeOfDocument(result->document.view.release(), std::move(result->document.model));
        return;
    }
    // Cleared before emitting, so that IsLoading is false in Loaded's handlers for the whole clip
    // but true for a partial start.
    if (!result->partial)
        running_.reset();
    emit Loaded(task->path, result);
}
