#include "history-browser/textclipload.h"

#include "history-browser/textclipcontent.h"

#include "common/clipfiles.h"
#include "common/urlscan.h"
#include "platform/app/terminating.h"
#include "richtext/clipboardcontent.h"
#include "richtext/rtfreader.h"

#include <QFile>
#include <QFileInfo>
#include <QTextCursor>
#include <QTextDocument>
#include <QtConcurrent/QtConcurrentRun>

namespace TextClipLoad {

namespace {

QString LowerExtension(const QString& path)
{
    return u'.' + QFileInfo(path).suffix().toLower();
}

// The clip as a model; an error message when its file cannot be read.
std::optional<QString> ReadModel(const Request& request, richtext::Document& document)
{
    const QString extension = LowerExtension(request.path);
    QFile file(request.path);
    if (extension == ClipFiles::PlainTextExtension) {
        if (!file.open(QIODevice::ReadOnly))
            return "Cannot open file \"" + request.path + "\".";
        const QString text = TextClipContent::PlainClipBodyLines(file.readAll()).join(u'\n');
        document.items = richtext::importItems(document.styles, richtext::documentFromPlainText(text));
    } else if (extension == ClipFiles::RichTextExtension) {
        std::optional<richtext::Document> read;
        if (file.open(QIODevice::ReadOnly))
            read = richtext::readRtf(file.readAll(), document.styles);
        if (!read)
            return "Cannot read file \"" + request.path + "\".";
        document = std::move(*read);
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

Result Read(const Request& request, const std::function<bool()>& cancelled)
{
    Result result;
    richtext::Document document;
    document.styles = request.styles;
    result.error = ReadModel(request, document);
    if (result.error || (cancelled && cancelled()))
        return result;
    DetectHyperlinks(document, request.textColor);
    if (cancelled && cancelled())
        return result;
    result.document = richtext::renderDocument(std::move(document), cancelled);
    if (result.document.view && !request.term.isEmpty()) {
        const QTextCursor found = result.document.view->find(request.term);
        if (!found.isNull()) {
            result.foundStart = found.selectionStart();
            result.foundEnd = found.selectionEnd();
        }
    }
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
    Cancel();
    auto task = std::make_shared<Task>();
    task->path = request.path;
    running_ = task;
    auto* watcher = new QFutureWatcher<std::shared_ptr<TextClipLoad::Result>>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, task, watcher] {
        watcher->deleteLater();
        Finished(task, watcher->result());
    });
    watcher->setFuture(QtConcurrent::run([request, task] {
        return std::make_shared<TextClipLoad::Result>(TextClipLoad::Read(
            request, [&task] { return task->cancelled.load() || platform::isTerminating(); }));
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

void TextClipLoader::Finished(const std::shared_ptr<Task>& task, const std::shared_ptr<TextClipLoad::Result>& result)
{
    if (task != running_) {
        if (result->document.view)
            richtext::disposeOfDocument(result->document.view.release());
        return;
    }
    running_.reset();
    emit Loaded(task->path, result);
}
