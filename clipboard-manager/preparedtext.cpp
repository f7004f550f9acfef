/*
 * Gathers the text forms a clipboard offers and turns them, through prepareText, into the
 * documents, MD5 digests, word and character counts and RTF that taking in a text clip needs. The
 * content document is built once from the forms and then appended into three documents: a default
 * document for the repeat test, one with the viewer's styles, and a copy of the viewer document
 * with hyperlinks detected. releaseBeside hands a finished PreparedText to a SerialWorker so that
 * its destruction runs there.
 */
#include "clipboard-manager/preparedtext.h"

#include "clipboard-manager/clipsource.h"
#include "clipboard-manager/md5.h"
#include "common/clipfiletext.h"
#include "common/serialworker.h"
#include "common/urlscan.h"
#include "platform/clipboard/clipboard.h"
#include "richtext/clipboardcontent.h"
#include "richtext/documenttext.h"
#include "richtext/nativeformat.h"

#include <memory>

using platform::ClipboardFormat;

TextClipForms TextClipForms::of(const platform::Clipboard& clipboard)
{
    TextClipForms forms;
    // Only formats the clipboard reports are read, so a form it lacks stays nullopt and compares
    // unequal to an empty one.
    if (clipboard.hasFormat(ClipboardFormat::NativeRichText))
        forms.nativeRichText = clipboard.nativeRichText();
    if (clipboard.hasFormat(ClipboardFormat::RichText))
        forms.richText = clipboard.richText();
    if (clipboard.hasFormat(ClipboardFormat::Text))
        forms.text = clipboard.text();
    return forms;
}

qsizetype TextClipForms::size() const
{
    // Text counts two bytes per UTF-16 unit: 100 bytes of rich text plus a 10-character text give
    // 120.
    return (nativeRichText ? nativeRichText->size() : 0) + (richText ? richText->size() : 0)
           + (text ? text->size() * 2 : 0);
}

QString nativeDigest(const richtext::Document& document)
{
    return Md5HexOf(richtext::saveNative(document));
}

PreparedText prepareText(const TextClipForms& forms, const richtext::StyleSheet& viewerStyles,
                         const HyperlinkStyles& hyperlinkStyles)
{
    PreparedText prepared;
    prepared.forms = forms;
    // Each form is passed as a getter; content is nullopt when no document could be made, and the
    // documents below then hold nothing of the clip.
    prepared.content = richtext::documentFromForms({
        [&] { return forms.nativeRichText; },
        [&] { return forms.richText; },
        [&] { return forms.text; },
    });

    // The repeat test pastes into an editor of its own, with a style sheet of its own.
    richtext::Document pasted;
    if (prepared.content)
        richtext::appendDocument(pasted, *prepared.content);
    prepared.pastedDigest = nativeDigest(pasted);

    prepared.viewerStyles = viewerStyles;
    prepared.viewerDocument.styles = viewerStyles;
    if (prepared.content)
        richtext::appendDocument(prepared.viewerDocument, *prepared.content);
    prepared.viewerDigest = nativeDigest(prepared.viewerDocument);
    prepared.trimmedText = ClipFileText::TrimBlanksAndControls(richtext::documentText(prepared.viewerDocument.items));
    prepared.words = CountWords(prepared.trimmedText);
    prepared.characters = CountCharacters(prepared.trimmedText);

    prepared.linkedDocument = prepared.viewerDocument;
    richtext::StyleSheet& styles = prepared.linkedDocument.styles;
    // The callback edits the linked copy's own style sheet, so the viewer document's styles stay
    // as they were.
    URLScan::DetectHyperlinks(prepared.linkedDocument.items, true, [&](int style, int& linkStyle, bool toHypertext) {
        hyperlinkStyles(styles, style, linkStyle, toHypertext);
    });
    prepared.linkedDigest = nativeDigest(prepared.linkedDocument);
    // RTF is written ahead only when the sheet holds at least two text styles.
    if (styles.textStyleCount() >= 2)
        prepared.linkedRtf.emplace(prepared.linkedDocument);
    return prepared;
}

void releaseBeside(std::optional<PreparedText>&& prepared, SerialWorker& worker)
{
    if (!prepared)
        return;
    // The caller's optional is emptied and the lambda becomes the only owner, so the last
    // reference, and with it the freeing, is dropped on the worker.
    auto released = std::make_shared<PreparedText>(std::move(*prepared));
    prepared.reset();
    worker.run([released]() mutable { released.reset(); });
}
