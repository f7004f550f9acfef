/*
 * Finds the first row, from a start index on, whose clip text joined with its caption and document
 * contains a term, without regard to case. ClipText reads each file and chooses the rich-text or
 * plain decoding by its path. FindFirstMatch walks the rows in order and asks a cancel callback
 * before each one. Searcher runs that walk through QtConcurrent and reports only searches that
 * were not cancelled.
 */
#include "history-browser/clipsearch.h"

#include "history-browser/textclipcontent.h"

#include "common/clipfiletext.h"
#include "common/clipfiles.h"
#include "common/vostrelcommon.h"
#include "platform/folders/folders.h"

#include <QPromise>
#include <QtConcurrent/QtConcurrentRun>

namespace ClipSearch {


std::optional<QString> ClipText(const QString& path)
{
    // A missing or unreadable file becomes empty bytes instead of an error.
    const QByteArray bytes = platform::readRegularFile(path).value_or(QByteArray());
    if (ClipFiles::IsRichTextClip(path))
        return TextClipContent::RichClipText(bytes);
    if (bytes.isEmpty())
        return std::nullopt;
    return TextClipContent::PlainClipSearchText(bytes);
}

bool RowMatches(const Row& row, const QString& term)
{
    const std::optional<QString> text = ClipText(row.path);
    if (!text)
        return false;
    // Because nothing separates the parts, a term can span a boundary: text "ab" with caption "cd"
    // matches "bc".
    return (*text + row.caption + row.document).contains(term, Qt::CaseInsensitive);
}

QString SearchTerm(const QString& boxText)
{
    return ClipFileText::TrimBlanksAndControls(boxText);
}

int FindFirstMatch(const QList<Row>& rows, int start, const QString& term, const std::function<bool()>& cancelled)
{
    // A negative start counts as 0; a start past the end finds nothing.
    for (int index = std::max(0, start); index < rows.size(); ++index) {
        if (cancelled && cancelled())
            return -1;
        if (RowMatches(rows[index], term))
            return index;
    }
    return -1;
}

namespace {

// The search as the worker runs it: it stops between two clips once cancelled.
void Search(QPromise<QString>& promise, const QList<Row>& rows, int start, const QString& term)
{
    // Cancellation is checked between rows, so the clip being parsed is still finished.
    const int result = FindFirstMatch(rows, start, term, [&promise] { return promise.isCanceled(); });
    // A cancelled run adds no result, and onFinished treats that as nothing to report.
    if (!promise.isCanceled())
        promise.addResult(result < 0 ? QString() : rows[result].path);
}

}  // namespace

Searcher::Searcher(QObject* parent) : QObject(parent)
{
    connect(&watcher_, &QFutureWatcher<QString>::finished, this, &Searcher::onFinished);
}

Searcher::~Searcher()
{
    // Cancel first so the worker stops at its next row, then wait so the watcher outlives the run.
    cancel();
    watcher_.waitForFinished();
}

void Searcher::start(const QList<Row>& rows, int start, const QString& term)
{
    cancel();
    // QtConcurrent::run copies its arguments, so the caller may change its list while the worker
    // runs.
    watcher_.setFuture(QtConcurrent::run(Search, rows, start, term));
}

void Searcher::cancel()
{
    watcher_.cancel();
}

bool Searcher::isRunning() const
{
    return watcher_.isRunning();
}

void Searcher::waitForFinished()
{
    watcher_.waitForFinished();
}

void Searcher::onFinished()
{
    const QFuture<QString> future = watcher_.future();
    // An empty path is still emitted for a search that completed without a match.
    if (future.isCanceled() || future.resultCount() == 0)
        return;
    emit finished(future.result());
}

}  // namespace ClipSearch
