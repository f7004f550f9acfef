#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <vector>

class QIODevice;
class TJsTextSearch;

// Raised for each occurrence with its character offset from the start of the stream;
// the handler sets cancel to end the search.
using TJsTextSearchFoundEvent = std::function<void(TJsTextSearch* sender, qint64 position, bool& cancel)>;

// How far the search window moves on after a window whose last character is the given
// UTF-16 code unit failed to match: the distance from that character's last place in
// the search text (its last character left out) to the text's end, or the whole
// length for a character the text does not hold. Every shift is at least 1, so the
// window only ever moves forward.
class TJsTextSearchSkipTable {
public:
    void Build(const QString& text);
    qsizetype Shift(char16_t character) const { return FShifts[character]; }

private:
    // Shifts longer than a 16-bit entry holds are cut short: a shorter shift never
    // skips an occurrence, it only tests more windows.
    std::vector<quint16> FShifts;
};

// Searches a stream of UTF-16 code units (little-endian, no byte-order mark handling)
// for every occurrence of a text, block by block, comparing each window from its end.
// Occurrences do not overlap: the window after an occurrence starts right behind it.
// Characters are compared exactly, with no case folding.
class TJsTextSearch : public QObject {
    Q_OBJECT
public:
    explicit TJsTextSearch(QObject* owner = nullptr);

    QString Text() const { return FText; }
    void SetText(const QString& text) { FText = text; }
    QIODevice* Stream() const { return FStream; }
    // Not owned. Searched from its beginning; a sequential device from what it
    // delivers next (positions counted from there) until a read returns nothing.
    void SetStream(QIODevice* stream) { FStream = stream; }

    TJsTextSearchFoundEvent OnFound;

    // Reports every occurrence through NotifyFound until the stream is exhausted or a
    // handler cancels. False when the stream is missing, not readable, cannot be moved
    // to its beginning or fails to read: occurrences after that point went unreported.
    // An empty text finds nothing.
    bool Execute();

    // A block is one read of this many bytes.
    static constexpr qint64 BlockSize = 8192;

protected:
    virtual void NotifyFound(qint64 position, bool& cancel);

private:
    bool SearchStream();

    QString FText;
    QIODevice* FStream = nullptr;
    TJsTextSearchSkipTable FSkipTable;
};
