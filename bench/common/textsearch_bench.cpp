// Megabytes per second that the stream text search gets through a 100 MB UTF-16
// stream in memory: prose searched for a short word that occurs often, for a long
// phrase that never occurs, and for a Cyrillic word; and a stream of one repeated
// character searched for texts that almost match everywhere, one failing at its end
// and one at its start.
#include "common/jstextsearch.h"

#include <QBuffer>
#include <QRandomGenerator>
#include <QtEndian>

#include <benchmark/benchmark.h>

namespace {

constexpr qsizetype StreamBytes = 100 * 1000 * 1000;

QByteArray Utf16(const QString& text)
{
    QByteArray bytes(text.size() * 2, Qt::Uninitialized);
    qToLittleEndian<char16_t>(text.utf16(), text.size(), bytes.data());
    return bytes;
}

// Words drawn at random, so the search meets the usual mix of near misses.
QByteArray Prose(const QStringList& words)
{
    QRandomGenerator random(1);
    QString text;
    text.reserve(StreamBytes / 2);
    while (text.size() < StreamBytes / 2)
        text += words.at(random.bounded(int(words.size()))) + QLatin1Char(' ');
    text.truncate(StreamBytes / 2);
    return Utf16(text);
}

void Search(benchmark::State& state, const QByteArray& content, const QString& text)
{
    QByteArray bytes = content;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    TJsTextSearch searcher;
    searcher.SetText(text);
    searcher.SetStream(&buffer);
    qint64 found = 0;
    searcher.OnFound = [&](TJsTextSearch*, qint64, bool&) { ++found; };
    for (auto _ : state) {
        found = 0;
        if (!searcher.Execute())
            state.SkipWithError("the search failed");
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
    state.counters["found"] = double(found);
}

const QStringList EnglishWords{u"the"_qs,  u"clipboard"_qs, u"history"_qs, u"of"_qs,  u"text"_qs,
                               u"clips"_qs, u"browser"_qs,   u"window"_qs,  u"and"_qs, u"stored"_qs};

void ShortWord(benchmark::State& state)
{
    static const QByteArray content = Prose(EnglishWords);
    Search(state, content, u"clips"_qs);
}

void LongPhrase(benchmark::State& state)
{
    static const QByteArray content = Prose(EnglishWords);
    Search(state, content, u"the clipboard history of stored text clips"_qs);
}

void RepeatedCharacter(benchmark::State& state)
{
    static const QByteArray content = Utf16(QString(StreamBytes / 2, QLatin1Char('a')));
    Search(state, content, u"aaaaaaab"_qs);
}

// The repeated character ends the text too, so every window ends as the text does
// and fails only at its first character.
void RepeatedCharacterEndingTheText(benchmark::State& state)
{
    static const QByteArray content = Utf16(QString(StreamBytes / 2, QLatin1Char('a')));
    Search(state, content, u"baaaaaaa"_qs);
}

void CyrillicWord(benchmark::State& state)
{
    static const QByteArray content =
        Prose({u"история"_qs, u"буфер"_qs, u"обмена"_qs, u"текст"_qs, u"окно"_qs, u"и"_qs});
    Search(state, content, u"обмена"_qs);
}

BENCHMARK(ShortWord)->Unit(benchmark::kMillisecond);
BENCHMARK(LongPhrase)->Unit(benchmark::kMillisecond);
BENCHMARK(RepeatedCharacter)->Unit(benchmark::kMillisecond);
BENCHMARK(RepeatedCharacterEndingTheText)->Unit(benchmark::kMillisecond);
BENCHMARK(CyrillicWord)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
