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

// A view of the start of a document, handed to partial.
void ShowStart(richtext::Document document, const Request& request, const Partial& partial)
{
    DetectHyperlinks(document, request.textColor);
    Result start;
    start.partial = true;
    start.document = richtext::renderDocument(std::move(document));
    partial(std::move(start));
}

// A plain clip's lines are paragraphs in text style 0, whose font is the one chosen
// for plain clips.
richtext::ItemList PlainTextItems(const QString& text)
{
    return richtext::documentFromPlainText(text).items;
}

// The clip as a model; an error message when its file cannot be read. A cancelled
// read stops between its steps, with the model incomplete.
std::optional<QString> ReadModel(const Request& request, richtext::Document& document, Cut& cut,
                                 const std::function<bool()>& cancelled, const Partial& partial)
{
    const auto stopped = [&cancelled] { return cancelled && cancelled(); };
    if (!ClipFiles::IsPlainTextClip(request.path) && !ClipFiles::IsRichTextClip(request.path))
        return std::nullopt;
    QString reason;
    std::optional<platform::FileStart> fileStart =
        platform::readRegularFileStart(request.path, request.shownBytes, &reason);
    if (!fileStart)
        return VostrelCommon::FileOpenErrorText(request.path, reason);
    QByteArray& bytes = fileStart->bytes;
    if (ClipFiles::IsPlainTextClip(request.path)) {
        TextClipContent::ShownLines shown =
            TextClipContent::PlainClipShownLines(std::exchange(bytes, {}), fileStart->wholeFile, request.shownLines);
        cut = shown.moreLines ? Cut::Lines : shown.moreBytes ? Cut::Bytes : Cut::None;
        const QString text = std::exchange(shown.lines, {}).join(u'\n');
        if (stopped())
            return std::nullopt;
        if (partial && text.size() > PartialCharacters) {
            richtext::Document start;
            start.styles = document.styles;
            start.items = PlainTextItems(text.left(PartialCharacters));
            ShowStart(std::move(start), request, partial);
        }
        if (stopped())
            return std::nullopt;
        document.items = PlainTextItems(text);
    } else {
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
            start.items = richtext::leadingItems(document.items, PartialCharacters, &startOnly);
            if (startOnly)
                ShowStart(std::move(start), request, partial);
        }
    }
    return std::nullopt;
}

}  // namespace

void DetectHyperlinks(richtext::Document& document, const QColor& textColor)
{
    URLScan::DetectHyperlinks(document.items, true, [&](int style, int& linkStyle, bool link) {
        richtext::TextStyle look = document.styles.textStyle(style);
        look.jump = link;
        look.underline = link;
        look.color = link ? QColor(0, 0, 255) : textColor;
        linkStyle = richtext::textStyleAsNeeded(document.styles, look);
    });
}

Result Read(const Request& request, const std::function<bool()>& cancelled, const Partial& partial)
{
    Result result;
    richtext::Document document;
    document.styles = request.styles;
    result.error = ReadModel(request, document, result.cut, cancelled, partial);
    // A cancelled read's model is freed beside, or left to the system at the end.
    const auto stopped = [&] {
        if (!cancelled || !cancelled())
            return false;
        richtext::disposeOfDocument(nullptr, std::move(document));
        return true;
    };
    if (result.error || stopped())
        return result;
    bool linesCut = false;
    document.items = richtext::leadingLines(document.items, request.shownLines, &linesCut);
    if (linesCut)
        result.cut = Cut::Lines;
    DetectHyperlinks(document, request.textColor);
    if (stopped())
        return result;
    result.document = richtext::renderDocument(std::move(document), cancelled);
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
    document.items = PlainTextItems(text);
    DetectHyperlinks(document, textColor);
    result.document = richtext::renderDocument(std::move(document), cancelled);
    return result;
}

}  // namespace TextClipLoad

TextClipLoader::TextClipLoader(QObject* parent) : QObject(parent) {}

TextClipLoader::~TextClipLoader()
{
    Cancel();
}

void TextClipLoader::Start(const TextClipLoad::Request& request)
{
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
    Run(path, [text = std::move(text), styles = std::move(styles), textColor](const Cancelled& cancelled, const Partial&) {
        return TextClipLoad::RenderPlainText(text(), styles, textColor, cancelled);
    });
}

void TextClipLoader::Run(const QString& path,
                         std::function<TextClipLoad::Result(const Cancelled&, const Partial&)> work)
{
    Cancel();
    auto task = std::make_shared<Task>();
    task->path = path;
    running_ = task;
    auto* watcher = new QFutureWatcher<ResultPointer>(this);
    connect(watcher, &QFutureWatcherBase::resultReadyAt, this,
            [this, task, watcher](int index) { Arrived(task, watcher->resultAt(index)); });
    connect(watcher, &QFutureWatcherBase::finished, watcher, &QObject::deleteLater);
    watcher->setFuture(QtConcurrent::run([work = std::move(work), task](QPromise<ResultPointer>& promise) {
        const auto cancelled = [&task] { return task->cancelled.load() || platform::isTerminating(); };
        auto result = std::make_shared<TextClipLoad::Result>();
        try {
            *result = work(cancelled, [&promise](TextClipLoad::Result start) {
                promise.addResult(std::make_shared<TextClipLoad::Result>(std::move(start)));
            });
        } catch (const std::bad_alloc&) {
            // What was taken went with the exception; the user learns why nothing shows.
            result = std::make_shared<TextClipLoad::Result>();
            result->error = "Cannot read file \"" + task->path + "\". " + qt_error_string(ENOMEM);
        }
        promise.addResult(std::move(result));
    }));
}

void TextClipLoader::Cancel()
{
    if (!running_)
        return;
    // The worker stops at its next look at the flag.
    running_->cancelled = true;
    running_.reset();
}

void TextClipLoader::Arrived(const std::shared_ptr<Task>& task, const ResultPointer& result)
{
    if (task != running_) {
        richtext::disposeOfDocument(result->document.view.release(), std::move(result->document.model));
        return;
    }
    if (!result->partial)
        running_.reset();
    emit Loaded(task->path, result);
}
