// Feeds arbitrary bytes to the RTF reader, then writes what it read and reads that
// again, runs hyperlink detection over it and takes it through the native form.
#include "common/urlscan.h"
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
    std::optional<Document> document = readRtf(input);
    if (!document)
        return 0;
    textStatistics(document->items);

    const std::optional<Document> again = readRtf(writeRtf(*document));
    check(again.has_value());

    const std::optional<Document> native = loadNative(saveNative(*document));
    check(native.has_value());
    check(saveNative(*native) == saveNative(*document));

    URLScan::DetectHyperlinks(document->items, true, [&](int style, int& linkStyle, bool toHypertext) {
        TextStyle link = document->styles.textStyle(style);
        link.jump = toHypertext;
        linkStyle = textStyleAsNeeded(document->styles, link, style);
    });
    deleteUnusedStyles(*document);
    return 0;
}
