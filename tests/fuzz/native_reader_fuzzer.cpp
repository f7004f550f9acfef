// Feeds arbitrary bytes to the reader of the native form. What it accepts must save
// to a form it reads back the same, and must give RTF the RTF reader reads.
#include "richtext/documenttext.h"
#include "richtext/nativeformat.h"
#include "richtext/rtfreader.h"
#include "richtext/rtfwriter.h"
#include "tests/fuzz/fuzzcheck.h"

#include <cstdint>
#include <cstdlib>

using namespace richtext;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::optional<Document> document = loadNative(input);
    if (!document)
        return 0;
    textStatistics(document->items);

    const QByteArray saved = saveNative(*document);
    const std::optional<Document> again = loadNative(saved);
    check(again.has_value());
    check(saveNative(*again) == saved);

    check(readRtf(writeRtf(*document)).has_value());
    return 0;
}
