#pragma once

#include "richtext/document.h"
#include "richtext/textdocumentbridge.h"

#include "platform/clipboard/clipboard.h"

#include <QPaintDevice>
#include <QTextEdit>

#include <functional>
#include <memory>

class QTextDocument;

namespace richtext {

// A document rendered for the editor away from the window's thread: the model and the
// QTextDocument that shows it, which belongs to no thread until an editor takes it.
struct RenderedDocument {
    Document model;
    std::unique_ptr<QTextDocument> view;
    PictureStore pictures;
};

// Normalises the model and renders it into a QTextDocument of its own; any thread
// may call it. cancelled, asked while it renders, leaves the view null.
RenderedDocument renderDocument(Document model, const std::function<bool()>& cancelled = {});

// A paint device that only reports a resolution: laying the document out for it
// scales text, pictures and lengths, which is how the editor zooms.
class ZoomDevice : public QPaintDevice {
public:
    void setDotsPerInch(int dotsPerInch) { dotsPerInch_ = dotsPerInch; }
    QPaintEngine* paintEngine() const override { return nullptr; }

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    int dotsPerInch_ = 96;
};

// What lies under a point of the editor.
struct ItemAtPoint {
    bool isText = false;
    bool isHyperlink = false;
    QString tag;
};

// The rich-text viewer and editor. The document model (richDocument()) is what the
// programs work on; the QTextDocument underneath lays it out and takes the user's
// edits, after which the model is recovered from it.
class RichViewEdit : public QTextEdit {
    Q_OBJECT
public:
    explicit RichViewEdit(QWidget* parent = nullptr);

    // The model, recovered first when the user edited the text. After changing it
    // by code, call format() to show the change.
    Document& richDocument();
    // The model's styles, without recovering the model from an edited view first.
    StyleSheet& styles() { return model_.styles; }
    // Shows a document in place of the current one.
    void setRichDocument(const Document& document);
    // The same for a document whose items are normalised already (as appendDocument
    // leaves them), which it shares instead of going through them.
    void showDocument(const Document& document);
    // Shows a rendered document in place of the current one without laying it out
    // first: the view lays out what it shows and the rest in small steps. For an
    // editor without a display limit.
    void showRendered(RenderedDocument rendered);
    // Lays the model out again.
    void format();
    // Empties the document; the styles stay. The old view is freed on a thread of
    // its own.
    void clear();
    // Makes the editor a viewer of documents of any size: the view lays out no more
    // than this many characters from the start of the document (about what a window
    // shows), while the model holds all of it. Pastes add to the end of the model.
    // Meant for a read-only viewer: the view is no longer the whole document, so
    // edits in it are not taken back into the model.
    void setDisplayLimit(int characters);
    // False when the view shows only the start of the document.
    bool showsWholeDocument() const { return !displayCut_; }
    void deleteUnusedStyles();
    // Lets go of the view without freeing it, for the program's end: freeing the
    // view of a big document takes a second or more, and a thread freeing it while
    // the program ends would race the end of Qt's fonts.
    void abandonView();
    // Reads the whole text as documentText gives it. After the user edited a view without
    // tables it comes from the view itself: recovering the model of a text of many
    // megabytes would take seconds. (A picture's place in the view is the object
    // replacement character, so that character itself is dropped from typed text.)
    // It comes in two steps: what is taken of the editor now, and the function
    // returned, which does the work that grows with the text on any thread.
    std::function<QString()> wholeTextReader();

    // Pastes the clipboard at the caret: throws platform::ClipboardAccessError when the
    // clipboard cannot be opened; then emits pasting(doDefault) and, when doDefault is
    // still true, inserts our native form, RTF or plain text, whichever comes first,
    // and emits changed(). A failure inside ends the paste quietly. Returns whether
    // something was inserted.
    bool paste(platform::Clipboard& clipboard);
    using QTextEdit::paste;
    // Emits changed(), as a change made by the user does.
    void notifyChange();
    // Changes the format of each paragraph the selection touches, as an edit by the
    // user (QTextDocument reports no change of a paragraph's format on its own).
    void changeSelectedParagraphs(const std::function<void(QTextBlockFormat&)>& change);

    // The selection as a document of its own (the editor's styles), empty without one.
    Document selectedDocument() const;
    // What a copy of the selection puts on the clipboard: RTF, native form and text, or
    // text only. The selection is taken now (the whole document costs nothing unless
    // edited); the function returned makes the formats on any thread.
    std::function<platform::ClipboardContent()> selectionContent(bool richFormats) const;
    // Puts content made of the selection on the clipboard; emits copying() first.
    void putSelectionContent(platform::Clipboard& clipboard, platform::ClipboardContent content);
    // Both at once. Nothing happens without a selection.
    bool copySelection(platform::Clipboard& clipboard, bool richFormats);

    // The item under a point of the viewport (for Ctrl+click on links).
    ItemAtPoint itemAt(const QPoint& viewportPoint) const;

    // Reads an RTF file, with its document information, in place of the current
    // document; its styles are added as needed. False when it cannot be read or is
    // no RTF.
    bool loadRtf(const QString& path);
    // Writes the document as RTF, replacing the file in one step; false on failure.
    bool saveRtf(const QString& path, bool withInformation = true);
    // Plain text in UTF-8 (other bytes are taken as Windows-1252), inserted at the caret.
    bool loadText(const QString& path);
    // Plain text at the caret: its lines become paragraphs in text style 0.
    void insertText(const QString& text);

    void setContentMargins(int margins);
    // The height of the laid-out document with the content margins.
    int documentHeight() const;
    // Lines as laid out now, those of table cells included. A big document that the
    // view still lays out in steps is not laid out at once for it: a block not laid out
    // yet counts as one line.
    int lineCount() const;
    void scrollToTop();
    // Whether the view has laid its whole document out: a document the view took
    // from showRendered is laid out in small steps, the start first.
    bool laidOut() const;
    // Lays the document out again when the zoom changes, in steps as showRendered does.
    void setZoomPercent(int percent);
    // Whether the document, laid out in this zoom, is no taller than a view can be.
    bool fitsZoom(int percent) const;
    int zoomPercent() const { return zoomPercent_; }

signals:
    // Before a paste inserts anything; clearing doDefault keeps it from inserting.
    // Connect directly: the flag is read right after the signal returns.
    void pasting(bool& doDefault);
    // The content changed: edited by the user, pasted, or on request.
    void changed();
    // Before a copy reaches the clipboard; the receiver may add to the content.
    void copying(platform::ClipboardContent& content);

protected:
    // Paints the paragraph borders over what QTextEdit paints.
    void paintEvent(QPaintEvent* event) override;
    // A new paragraph, and the keys that delete a character, at the seam of two pieces
    // of a long paragraph (paragraphpieces.h) work on the text as the user sees it.
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // What Qt's own copy, a drag and the X11 selection offer: made when asked for, as
    // a selection of megabytes takes a tenth of a second to turn into RTF.
    QMimeData* createMimeDataFromSelection() const override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    void syncModel();
    // The view holds edits that the model has not seen.
    void markViewEdited();
    // Puts a view in place of the current one, which goes to disposeOfDocument with
    // the model it showed.
    void takeView(QTextDocument* view, Document oldModel);
    QPaintDevice* zoomedDevice();
    // Keeps the view's document in one page as tall as Qt can lay out.
    void keepPageHeight();
    void insertAtCaret(const Document& content);
    void onContentsChange(int position, int removed, int added);
    // Carries out a new paragraph, and a key that deletes at a seam of two pieces,
    // itself; false: Qt's own handling is right.
    bool editAtSeam(const QKeyEvent& key);
    // A paragraph break at the caret, in place of the selection.
    void startParagraphAtCaret();
    // Joins a piece that an edit left empty with its neighbour.
    void dropEmptyPieces();

    Document model_;
    PictureStore pictures_;
    bool viewEdited_ = false;  // the QTextDocument holds edits the model has not seen yet
    int updating_ = 0;         // the QTextDocument is being changed by code
    ZoomDevice zoomDevice_;
    QPaintDevice* unzoomedDevice_ = nullptr;  // the device Qt lays the text out for
    int zoomPercent_ = 100;
    int displayLimit_ = -1;  // characters laid out at most; -1: all
    bool displayCut_ = false;
    bool pieceCheckPending_ = false;  // dropEmptyPieces is due
    int pieceCheckAt_ = 0;            // where the deletion it looks at happened
};

}  // namespace richtext
