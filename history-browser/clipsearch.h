#pragma once

#include <QFutureWatcher>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

// The search inside text clips: the first row, from a start row downward, whose clip
// text, caption or source document holds a term. It reads and parses each clip file
// on a worker, so the window goes on while it runs through a large history.
namespace ClipSearch {

// What the search needs of one row of the text clip list.
struct Row {
    QString path;
    QString caption;
    QString document;
};

// The text a clip is searched in: a plain clip's lines without the header lines, a
// rich-text clip's document text, trimmed. Nothing for a plain clip whose file is
// missing or empty (the search goes on with the next row); an ".rtf" that cannot be
// read has no text, but its caption and document are still searched.
std::optional<QString> ClipText(const QString& path);

// Whether the clip text, the caption and the document, joined without separators,
// hold the term, without regard to case.
bool RowMatches(const Row& row, const QString& term);

// The term as the search takes it from the search box: blanks and control characters
// trimmed.
QString SearchTerm(const QString& boxText);

// The index of the first matching row from start on; -1 when there is none or when
// cancelled, asked before each row, says to stop.
int FindFirstMatch(const QList<Row>& rows, int start, const QString& term,
                   const std::function<bool()>& cancelled = {});

// Runs FindFirstMatch on a worker and reports on the main thread. A new search or
// cancel() abandons the running one, whose result is never reported. The result is
// the matching clip's file, not its row: the list may be sorted or changed while the
// worker runs.
class Searcher : public QObject {
    Q_OBJECT
public:
    explicit Searcher(QObject* parent = nullptr);
    ~Searcher() override;

    void start(const QList<Row>& rows, int start, const QString& term);
    void cancel();
    bool isRunning() const;
    // Waits for the running search (tests and benchmarks).
    void waitForFinished();

signals:
    // The file of the first matching row; empty when no row matched.
    void finished(const QString& path);

private:
    void onFinished();

    QFutureWatcher<QString> watcher_;
};

}  // namespace ClipSearch
