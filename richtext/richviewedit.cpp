#include "richtext/richviewedit.h"

#include "richtext/clipboardcontent.h"
#include "richtext/documentdisposal.h"
#include "richtext/documenttext.h"
#include "richtext/paragraphpieces.h"
#include "richtext/rtfreader.h"
#include "richtext/rtfwriter.h"

#include "platform/clipboard/clipboardformats.h"
#include "platform/codepage/codepage.h"
#include "platform/folders/folders.h"

#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QPaintEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocumentFragment>
#include <QTimer>

#include <utility>

namespace richtext {

namespace {

const QStringList richTextTargets = platform::targetsOf(platform::ClipboardFormat::RichText);

// QTextEdit gives its document pages of no height, which Qt's layout takes as one page
// of about eight million pixels: a document taller than that (half a million short
// lines) is laid out for ever. One page of nearly the greatest height that Qt's lengths
// hold takes a view of some two million lines.
constexpr qreal pageHeight = 32'000'000;

// A document from what a drag or Qt's own paste offers, in the clipboard's order.
std::optional<Document> documentFromMimeData(const QMimeData& source)
{
    auto offered = [&source](const QString& target) {
        return source.hasFormat(target) ? std::optional(source.data(target)) : std::nullopt;
    };
    return documentFromForms({
        [&] { return offered(QString::fromLatin1(platform::nativeRichTextTarget)); },
        [&] {
            for (const QString& target : richTextTargets) {
                if (source.hasFormat(target))
                    return std::optional(source.data(target));
            }
            return std::optional<QByteArray>();
        },
        [&] { return source.hasText() ? std::optional(source.text()) : std::nullopt; },
    });
}

// The selection in text, RTF and our native form, made the first time one is asked for.
class SelectionMimeData : public QMimeData {
public:
    explicit SelectionMimeData(std::function<platform::ClipboardContent()> make) : make_(std::move(make)) {}

    QStringList formats() const override
    {
        return {QStringLiteral("text/plain"), richTextTargets[0], richTextTargets[1],
                QString::fromLatin1(platform::nativeRichTextTarget)};
    }
    bool hasFormat(const QString& mimeType) const override { return formats().contains(mimeType); }

protected:
    QVariant retrieveData(const QString& mimeType, QMetaType type) const override
    {
        if (!content_)
            content_ = make_();
        if (mimeType == QLatin1String("text/plain")) {
            const QString text = content_->text.value_or(QString());
            return type.id() == QMetaType::QByteArray ? QVariant(text.toUtf8()) : QVariant(text);
        }
        if (mimeType == QLatin1String(platform::nativeRichTextTarget))
            return content_->nativeRichText.value_or(QByteArray());
        if (richTextTargets.contains(mimeType))
            return content_->richText.value_or(QByteArray());
        return {};
    }

private:
    std::function<platform::ClipboardContent()> make_;
    mutable std::optional<platform::ClipboardContent> content_;
};

}  // namespace

RenderedDocument renderDocument(Document model, const std::function<bool()>& cancelled)
{
    RenderedDocument rendered;
    normalizeItems(model.items, model.styles);
    auto view = std::make_unique<QTextDocument>();
    view->setUndoRedoEnabled(false);
    view->setDefaultFont(charFormatOf(model.styles.textStyle(0)).font());
    {
        QTextCursor cursor(view.get());
        cursor.beginEditBlock();
        DocumentRenderer(model.styles, rendered.pictures).insert(cursor, model.items, cancelled);
        cursor.endEditBlock();
    }
    if (cancelled && cancelled()) {
        // Freed beside, or left to the system when the program is ending.
        disposeOfDocument(view.release(), std::move(model));
        return rendered;
    }
    view->setModified(false);
    view->setUndoRedoEnabled(true);
    // The editor's thread takes it from here.
    view->moveToThread(nullptr);
    rendered.model = std::move(model);
    rendered.view = std::move(view);
    return rendered;
}

int ZoomDevice::metric(PaintDeviceMetric metric) const
{
    switch (metric) {
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY:
        return dotsPerInch_;
    case PdmDepth:
        return 32;
    case PdmDevicePixelRatio:
        return 1;
    case PdmDevicePixelRatioScaled:
        return int(devicePixelRatioFScale());
    default:
        return 1000;  // sizes: the device has no surface of its own
    }
}

RichViewEdit::RichViewEdit(QWidget* parent) : QTextEdit(parent)
{
    document()->setDefaultFont(charFormatOf(model_.styles.textStyle(0)).font());
    connect(document(), &QTextDocument::contentsChange, this, &RichViewEdit::onContentsChange);
    keepPageHeight();
}

void RichViewEdit::keepPageHeight()
{
    const QSizeF page = document()->pageSize();
    if (page.height() != pageHeight)
        document()->setPageSize(QSizeF(page.width(), pageHeight));
}

bool RichViewEdit::fitsZoom(int percent) const
{
    // Only a view that is laid out whole knows its height without laying all of it out.
    if (!laidOut())
        return true;
    const qreal height = document()->documentLayout()->documentSize().height();
    return height / zoomPercent_ * std::max(1, percent) < pageHeight;
}

void RichViewEdit::resizeEvent(QResizeEvent* event)
{
    QTextEdit::resizeEvent(event);
    keepPageHeight();
}

void RichViewEdit::onContentsChange(int position, int removed, int added)
{
    if (updating_ || displayLimit_ >= 0 || (removed == 0 && added == 0))
        return;
    markViewEdited();
    if (removed > 0 && !pieceCheckPending_) {
        // Qt is still inside the edit: the pieces are looked at once it is done.
        pieceCheckPending_ = true;
        pieceCheckAt_ = position;
        QTimer::singleShot(0, this, &RichViewEdit::dropEmptyPieces);
    }
    emit changed();
}

void RichViewEdit::dropEmptyPieces()
{
    pieceCheckPending_ = false;
    // A piece left empty by a deletion would show as an empty line, where the text has
    // none: its seam goes, as part of the edit that emptied it.
    const QTextBlock block = document()->findBlock(pieceCheckAt_);
    if (!block.isValid())
        return;
    QTextCursor editing(document());
    bool joined = false;
    for (const QTextBlock& candidate : {block.previous(), block, block.next()}) {
        if (!candidate.isValid() || candidate.length() != 1)
            continue;
        const QTextBlock seamAfter = continuesParagraph(candidate) ? candidate : candidate.next();
        if (!continuesParagraph(seamAfter))
            continue;
        if (!joined)
            editing.joinPreviousEditBlock();
        joined = true;
        ++updating_;
        editing.setPosition(seamAfter.position() - 1);
        editing.setPosition(seamAfter.position(), QTextCursor::KeepAnchor);
        editing.removeSelectedText();
        --updating_;
        break;
    }
    if (!joined)
        return;
    ++updating_;
    const QTextBlock joinedBlock = document()->findBlock(editing.position());
    refitPieces(editing, joinedBlock, joinedBlock);
    --updating_;
    editing.endEditBlock();
}

void RichViewEdit::markViewEdited()
{
    if (viewEdited_)
        return;
    viewEdited_ = true;
    // The model is recovered from the view when it is asked for: the items it had are
    // of no more use, and those of a big clip go at once.
    Document outdated;
    outdated.items = std::exchange(model_.items, {});
    disposeOfDocument(nullptr, std::move(outdated));
}

void RichViewEdit::syncModel()
{
    if (!viewEdited_)
        return;
    model_.items = recoverItems(*document(), model_.styles, pictures_);
    viewEdited_ = false;
}

Document& RichViewEdit::richDocument()
{
    syncModel();
    return model_;
}

void RichViewEdit::setRichDocument(const Document& document)
{
    model_ = document;
    normalizeItems(model_.items, model_.styles);
    viewEdited_ = false;
    format();
}

void RichViewEdit::showDocument(const Document& document)
{
    model_ = document;
    viewEdited_ = false;
    format();
}

void RichViewEdit::showRendered(RenderedDocument rendered)
{
    QTextDocument* view = rendered.view.release();
    view->moveToThread(thread());
    Document oldModel = std::exchange(model_, std::move(rendered.model));
    pictures_ = std::move(rendered.pictures);
    viewEdited_ = false;
    takeView(view, std::move(oldModel));
}

void RichViewEdit::abandonView()
{
    QTextDocument* view = document();
    view->setParent(nullptr);
    disconnect(view, nullptr, this, nullptr);
    setDocument(new QTextDocument(this));
    keepPageHeight();
}

QPaintDevice* RichViewEdit::zoomedDevice()
{
    return zoomPercent_ == 100 ? unzoomedDevice_ : &zoomDevice_;
}

void RichViewEdit::takeView(QTextDocument* view, Document oldModel)
{
    QTextDocument* old = document();
    // The editor would delete a view that is its child itself, here and now.
    old->setParent(nullptr);
    disconnect(old, nullptr, this, nullptr);
    view->setParent(this);
    view->setDefaultTextOption(old->defaultTextOption());
    // The zoom's device is in place before the view is laid out: a new device would
    // lay all of it out at once.
    view->documentLayout()->setPaintDevice(zoomedDevice());
    setDocument(view);
    keepPageHeight();
    connect(view, &QTextDocument::contentsChange, this, &RichViewEdit::onContentsChange);
    disposeOfDocument(old, std::move(oldModel));
}

void RichViewEdit::format()
{
    syncModel();
    ++updating_;
    // Laying the model out is no edit the user could undo.
    document()->setUndoRedoEnabled(false);
    document()->clear();
    pictures_.clear();
    document()->setDefaultFont(charFormatOf(model_.styles.textStyle(0)).font());
    QTextCursor cursor(document());
    // One layout at the end instead of one after every insertion.
    cursor.beginEditBlock();
    if (displayLimit_ < 0) {
        DocumentRenderer(model_.styles, pictures_).insert(cursor, model_.items);
    } else {
        const ItemList shown = leadingItems(model_.items, displayLimit_, &displayCut_);
        DocumentRenderer(model_.styles, pictures_).insert(cursor, shown);
    }
    cursor.endEditBlock();
    document()->setModified(false);
    document()->setUndoRedoEnabled(true);
    --updating_;
}

void RichViewEdit::clear()
{
    if (displayLimit_ >= 0) {
        model_.clear();
        viewEdited_ = false;
        format();
        return;
    }
    // The old model goes with the old view.
    Document empty;
    empty.styles = model_.styles;
    showRendered(renderDocument(std::move(empty)));
}

void RichViewEdit::setDisplayLimit(int characters)
{
    syncModel();
    displayLimit_ = characters;
    format();
}

void RichViewEdit::deleteUnusedStyles()
{
    syncModel();
    richtext::deleteUnusedStyles(model_);
    format();
}

std::function<QString()> RichViewEdit::wholeTextReader()
{
    if (!viewEdited_ || !document()->rootFrame()->childFrames().isEmpty())
        return [items = richDocument().items] { return documentText(items); };
    return [text = ViewText(*document())] { return text.documentText(); };
}

void RichViewEdit::insertAtCaret(const Document& content)
{
    if (displayLimit_ >= 0) {
        syncModel();
        appendDocument(model_, content);
        format();
        return;
    }
    const ItemList items = importItems(model_.styles, content);
    ++updating_;
    QTextCursor cursor = textCursor();
    cursor.beginEditBlock();
    cursor.removeSelectedText();
    const int start = cursor.position();
    DocumentRenderer(model_.styles, pictures_).insert(cursor, items);
    // The pieces the insertion split or moved, and their neighbours, take the formats
    // of their places.
    QTextCursor fitting(document());
    refitPieces(fitting, document()->findBlock(start), cursor.block());
    cursor.endEditBlock();
    setTextCursor(cursor);
    --updating_;
    markViewEdited();
}

bool RichViewEdit::paste(platform::Clipboard& clipboard)
{
    if (!clipboard.open())
        throw platform::ClipboardAccessError("The clipboard cannot be opened.");
    bool inserted = false;
    try {
        bool doDefault = true;
        emit pasting(doDefault);
        if (doDefault) {
            const std::optional<Document> content = documentFromClipboard(clipboard);
            if (content) {
                insertAtCaret(*content);
                inserted = true;
                emit changed();
            }
        }
    } catch (...) {
        // A failed paste ends here, as the editor's own paste does: without a message.
    }
    clipboard.close();
    return inserted;
}

void RichViewEdit::notifyChange()
{
    emit changed();
}

void RichViewEdit::changeSelectedParagraphs(const std::function<void(QTextBlockFormat&)>& change)
{
    const QTextCursor selection = textCursor();
    // Every piece of a paragraph the selection touches.
    const QTextBlock last = lastPiece(document()->findBlock(selection.selectionEnd()));
    QTextCursor editing(document());
    editing.beginEditBlock();
    for (QTextBlock block = firstPiece(document()->findBlock(selection.selectionStart())); block.isValid();
         block = block.next()) {
        QTextBlockFormat paragraph = paragraphFormat(block.blockFormat());
        change(paragraph);
        QTextCursor(block).setBlockFormat(
            pieceFormat(paragraph, continuesParagraph(block), continuesParagraph(block.next())));
        if (block == last)
            break;
    }
    editing.endEditBlock();
    markViewEdited();
    emit changed();
}

Document RichViewEdit::selectedDocument() const
{
    // The sheet only grows, so the current one serves even before the model caught up
    // with the latest edit.
    Document selection;
    selection.styles = model_.styles;
    const QTextCursor cursor = textCursor();
    if (!cursor.hasSelection())
        return selection;
    QTextDocument copy;
    QTextCursor(&copy).insertFragment(cursor.selection());
    selection.items = recoverItems(copy, selection.styles, pictures_);
    return selection;
}

std::function<platform::ClipboardContent()> RichViewEdit::selectionContent(bool richFormats) const
{
    const QTextCursor cursor = textCursor();
    Document selection;
    if (cursor.selectionStart() == 0 && cursor.selectionEnd() >= document()->characterCount() - 1) {
        // All of it: the model, which is shared, not copied.
        selection.styles = model_.styles;
        selection.items = viewEdited_ ? recoverItems(*document(), selection.styles, pictures_) : model_.items;
    } else {
        selection = selectedDocument();
    }
    return [selection = std::move(selection), richFormats] { return clipboardContentOf(selection, richFormats); };
}

void RichViewEdit::putSelectionContent(platform::Clipboard& clipboard, platform::ClipboardContent content)
{
    emit copying(content);
    clipboard.setContent(content);
}

bool RichViewEdit::copySelection(platform::Clipboard& clipboard, bool richFormats)
{
    if (!textCursor().hasSelection())
        return false;
    putSelectionContent(clipboard, selectionContent(richFormats)());
    return true;
}

void RichViewEdit::keyPressEvent(QKeyEvent* event)
{
    if (isReadOnly() || displayLimit_ >= 0 || !editAtSeam(*event))
        QTextEdit::keyPressEvent(event);
}

bool RichViewEdit::editAtSeam(const QKeyEvent& key)
{
    QTextCursor cursor = textCursor();
    const QTextBlock block = cursor.block();
    const bool seamBefore = cursor.atBlockStart() && continuesParagraph(block);
    const bool seamAfter = cursor.atBlockEnd() && continuesParagraph(block.next());
    if (key.matches(QKeySequence::InsertParagraphSeparator)) {
        // Qt's own would give the new paragraph the marks of the piece it splits.
        startParagraphAtCaret();
        return true;
    }
    if (cursor.hasSelection())
        return false;
    // A seam is no character: the keys that delete one delete the character beyond it.
    const bool backspace = key.key() == Qt::Key_Backspace && !(key.modifiers() & ~Qt::ShiftModifier);
    if (seamBefore && backspace && block.previous().length() > 1) {
        cursor.movePosition(QTextCursor::PreviousCharacter);
        cursor.deletePreviousChar();
    } else if (seamAfter && key.matches(QKeySequence::Delete) && block.next().length() > 1) {
        cursor.movePosition(QTextCursor::NextCharacter);
        cursor.deleteChar();
    } else {
        return false;
    }
    setTextCursor(cursor);
    return true;
}

void RichViewEdit::startParagraphAtCaret()
{
    QTextCursor cursor = textCursor();
    cursor.beginEditBlock();
    cursor.removeSelectedText();
    const QTextBlock block = cursor.block();
    if (cursor.atBlockEnd() && continuesParagraph(block.next()))
        cursor.movePosition(QTextCursor::NextBlock);
    if (cursor.atBlockStart() && continuesParagraph(cursor.block())) {
        // At a seam the new paragraph starts with the piece after it.
        cursor.setBlockFormat(pieceFormat(paragraphFormat(cursor.blockFormat()), false, false));
    } else {
        cursor.insertBlock(pieceFormat(paragraphFormat(cursor.blockFormat()), false, false), cursor.charFormat());
    }
    QTextCursor fitting(document());
    refitPieces(fitting, cursor.block(), cursor.block());
    cursor.endEditBlock();
    setTextCursor(cursor);
    ensureCursorVisible();
}

void RichViewEdit::paintEvent(QPaintEvent* event)
{
    QTextEdit::paintEvent(event);
    QPainter painter(viewport());
    const QPointF offset(-horizontalScrollBar()->value(), -verticalScrollBar()->value());
    const QAbstractTextDocumentLayout* layout = document()->documentLayout();
    const qreal scale = zoomPercent_ / 100.0;
    const QRectF visible = event->rect();
    for (QTextBlock block = cursorForPosition(visible.topLeft().toPoint()).block(); block.isValid();
         block = block.next()) {
        const QRectF box = layout->blockBoundingRect(block).translated(offset);
        if (box.top() > visible.bottom())
            break;
        const ParagraphBorder border = borderOf(block.blockFormat());
        if (!border.any())
            continue;
        // The pieces of a long paragraph share one frame.
        const bool openAbove = continuesParagraph(block);
        const bool openBelow = continuesParagraph(block.next());
        const qreal spacing = border.spacing / twipsPerPixel * scale;
        const QRectF frame = box.adjusted(block.blockFormat().leftMargin() * scale - spacing, openAbove ? 0 : -spacing,
                                          -block.blockFormat().rightMargin() * scale + spacing, openBelow ? 0 : spacing);
        painter.setPen(QPen(border.color.isValid() ? border.color : QColor(Qt::black),
                            std::max<qreal>(1, border.width / twipsPerPixel * scale)));
        if (border.top && !openAbove)
            painter.drawLine(frame.topLeft(), frame.topRight());
        if (border.bottom && !openBelow)
            painter.drawLine(frame.bottomLeft(), frame.bottomRight());
        if (border.left)
            painter.drawLine(frame.topLeft(), frame.bottomLeft());
        if (border.right)
            painter.drawLine(frame.topRight(), frame.bottomRight());
    }
}

QMimeData* RichViewEdit::createMimeDataFromSelection() const
{
    return new SelectionMimeData(selectionContent(true));
}

bool RichViewEdit::canInsertFromMimeData(const QMimeData* source) const
{
    if (source->hasFormat(QString::fromLatin1(platform::nativeRichTextTarget)) || source->hasText())
        return true;
    for (const QString& target : richTextTargets) {
        if (source->hasFormat(target))
            return true;
    }
    return false;
}

void RichViewEdit::insertFromMimeData(const QMimeData* source)
{
    const std::optional<Document> content = documentFromMimeData(*source);
    if (!content)
        return;
    insertAtCaret(*content);
    emit changed();
}

ItemAtPoint RichViewEdit::itemAt(const QPoint& viewportPoint) const
{
    ItemAtPoint result;
    const QPointF documentPoint = viewportPoint + QPointF(horizontalScrollBar()->value(), verticalScrollBar()->value());
    const int position = document()->documentLayout()->hitTest(documentPoint, Qt::ExactHit);
    if (position < 0)
        return result;
    const QTextBlock block = document()->findBlock(position);
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (!fragment.contains(position))
            continue;
        const QTextCharFormat format = fragment.charFormat();
        if (format.isImageFormat())
            return result;
        result.isText = true;
        result.isHyperlink = model_.styles.textStyle(format.intProperty(TextStyleProperty)).jump;
        result.tag = format.stringProperty(TagProperty);
        return result;
    }
    return result;
}

bool RichViewEdit::loadRtf(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    syncModel();
    std::optional<Document> read = readRtf(file.readAll(), model_.styles);
    if (!read)
        return false;
    model_ = std::move(*read);
    viewEdited_ = false;
    format();
    return true;
}

bool RichViewEdit::saveRtf(const QString& path, bool withInformation)
{
    return platform::writeWholeFile(path, writeRtf(richDocument(), withInformation));
}

bool RichViewEdit::loadText(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QString text = platform::decodeAnsi(file.readAll());
    if (text.startsWith(QChar::ByteOrderMark))
        text.remove(0, 1);
    insertText(text);
    return true;
}

void RichViewEdit::insertText(const QString& text)
{
    if (!text.isEmpty())
        insertAtCaret(documentFromPlainText(text));
}

void RichViewEdit::setContentMargins(int margins)
{
    setViewportMargins(margins, margins, margins, margins);
}

int RichViewEdit::documentHeight() const
{
    const QMargins margins = viewportMargins();
    return qCeil(document()->size().height()) + margins.top() + margins.bottom();
}

int RichViewEdit::lineCount() const
{
    int lines = 0;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        // A block that the view has not laid out yet holds one line at least.
        const QTextLayout* layout = block.layout();
        lines += layout && layout->lineCount() > 0 ? layout->lineCount() : 1;
    }
    return lines;
}

bool RichViewEdit::laidOut() const
{
    const QTextLayout* last = document()->lastBlock().layout();
    return last && last->lineCount() > 0;
}

void RichViewEdit::scrollToTop()
{
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
}

void RichViewEdit::setZoomPercent(int percent)
{
    QAbstractTextDocumentLayout* layout = document()->documentLayout();
    if (layout->paintDevice() != &zoomDevice_)
        unzoomedDevice_ = layout->paintDevice();
    const int dotsPerInch = std::max(1, logicalDpiY() * std::max(1, percent) / 100);
    if (std::max(1, percent) == zoomPercent_ && layout->paintDevice() == zoomedDevice()
        && (zoomPercent_ == 100 || zoomDevice_.logicalDpiY() == dotsPerInch))
        return;
    zoomPercent_ = std::max(1, percent);
    if (zoomPercent_ == 100) {
        layout->setPaintDevice(unzoomedDevice_);
    } else {
        zoomDevice_.setDotsPerInch(dotsPerInch);
        layout->setPaintDevice(&zoomDevice_);
    }
    // The same page size again lays the document out as a new one: what the view
    // shows first and the rest in small steps. Marking its contents dirty would lay
    // all of it out at once.
    document()->setPageSize(document()->pageSize());
}

}  // namespace richtext
