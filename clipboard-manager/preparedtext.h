#pragma once

#include "richtext/document.h"
#include "richtext/rtfwriter.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

class SerialWorker;

namespace platform {
class Clipboard;
}

// The forms of a text clip as the clipboard offered them; nothing where it offered none.
struct TextClipForms {
    std::optional<QByteArray> nativeRichText;
    std::optional<QByteArray> richText;
    std::optional<QString> text;

    static TextClipForms of(const platform::Clipboard& clipboard);
    qsizetype size() const;
    bool operator==(const TextClipForms& other) const = default;
};

// What taking in a text clip computes from its content alone, made in one go where
// it may take long (on a worker thread for a big clip), so that the intake only
// looks the values up: the pasted document and its digest, the viewer's document
// before and after the hyperlink detection with their digests, its text and counts.
struct PreparedText {
    TextClipForms forms;
    std::optional<richtext::Document> content;
    QString pastedDigest;
    richtext::StyleSheet viewerStyles;  // the viewer's styles the clip was prepared for
    richtext::Document viewerDocument;
    QString viewerDigest;
    richtext::Document linkedDocument;
    QString linkedDigest;
    std::optional<richtext::WrittenRtf> linkedRtf;  // when the clip has styles to keep
    QString trimmedText;  // the document text without blanks and controls at its ends
    int words = 0;
    int characters = 0;
};

using HyperlinkStyles = std::function<void(richtext::StyleSheet& styles, int style, int& linkStyle, bool toHypertext)>;

// viewerStyles: the viewer's style sheet as a text clip finds it when it is pasted.
PreparedText prepareText(const TextClipForms& forms, const richtext::StyleSheet& viewerStyles,
                         const HyperlinkStyles& hyperlinkStyles);

// Lets a prepared text go on the worker: a big one takes a while to free.
void releaseBeside(std::optional<PreparedText>&& prepared, SerialWorker& worker);

// The MD5 digest, in upper-case hexadecimal, of a document's native form.
QString nativeDigest(const richtext::Document& document);
