#include "history-browser/textclipeditor.h"

#include "history-browser/buttonimages.h"
#include "history-browser/paragraphdialogs.h"
#include "history-browser/textclipexport.h"
#include "history-browser/textclipcontent.h"
#include "history-browser/textclipcopy.h"
#include "history-browser/textclipsave.h"

#include "common/clipfiles.h"
#include "common/links.h"
#include "common/urlscan.h"
#include "common/vostrelcommon.h"
#include "richtext/clipboardcontent.h"
#include "richtext/documenttext.h"
#include "richtext/paragraphpieces.h"
#include "richtext/rtfreader.h"

#include "platform/dialogs/dialogs.h"
#include "platform/memory/heaptrim.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QColorDialog>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QInputDialog>
#include <QKeyEvent>
#include <QMimeData>
#include <QLabel>
#include <QMenu>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScrollBar>
#include <QTextBlock>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

constexpr int IndentStepPixels = 24;

const QString ClipFileGoneText =
    QStringLiteral("The file of this clip is gone. Your changes are kept here: Save writes the clip again.");
const QString ClipFileChangedText = QStringLiteral(
    "The file of this clip was changed by another program. Your changes are kept here: Save writes them as a new clip.");

const QString RichTextChoice = QStringLiteral("Rich Text Format");
const QString PlainTextChoice = QStringLiteral("Unformatted Text");

}  // namespace

TextClipEditor::TextClipEditor(platform::Clipboard& clipboard, int& textEditorZoom, QWidget* parent)
    : QWidget(parent), clipboard_(clipboard), zoom_(textEditorZoom)
{
    layoutWatch_ = new QTimer(this);
    layoutWatch_->setInterval(50);
    connect(layoutWatch_, &QTimer::timeout, this, &TextClipEditor::EnableWhenLaidOut);
    RVE = new richtext::RichViewEdit(this);
    RVE->setObjectName(QStringLiteral("RVE"));
    RVE->setContextMenuPolicy(Qt::CustomContextMenu);
    RVE->installEventFilter(this);
    RVE->viewport()->installEventFilter(this);
    RVE->viewport()->setMouseTracking(true);
    W7ToolBarRVE = new QToolBar(this);
    W7ToolBarRVE->setObjectName(QStringLiteral("W7ToolBarRVE"));
    clipFileNotice_ = new QLabel(this);
    clipFileNotice_->setObjectName(QStringLiteral("lblClipFileNotice"));
    clipFileNotice_->setWordWrap(true);
    clipFileNotice_->setMargin(4);
    clipFileNotice_->setStyleSheet(QStringLiteral("background: #fff3c4; color: #5c4400;"));
    clipFileNotice_->hide();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(W7ToolBarRVE);
    layout->addWidget(clipFileNotice_);
    layout->addWidget(RVE);
    CreateMenus();

    connect(RVE, &richtext::RichViewEdit::changed, this, [this] {
        ++edits_;
        SetTextClipModified(true);
    });
    connect(&loader_, &TextClipLoader::Loaded, this, &TextClipEditor::ShowLoadedClip);
    connect(RVE, &richtext::RichViewEdit::copying, this, [this](platform::ClipboardContent& content) {
        if (MarkNextEditorCopy) {
            MarkNextEditorCopy = false;
            content.marker = true;
        }
    });
    connect(RVE, &QWidget::customContextMenuRequested, this, &TextClipEditor::pmRVEPopup);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget*) { previousFocus_ = old; });
    ClearTextEditor();
}

TextClipEditor::~TextClipEditor()
{
    // The focus moves while the children go, after this object's own members went.
    disconnect(qApp, nullptr, this, nullptr);
    // Nor does anyone outside hear of the editor's selection while it goes.
    RVE->blockSignals(true);
    blockSignals(true);
    // A big clip's view takes a second or more to free: the program's end does not
    // wait for it.
    loader_.Cancel();
    RVE->abandonView();
}

QAction* TextClipEditor::AddMenuItem(QMenu* menu, const QString& caption, const QKeySequence& shortcut)
{
    QAction* action = menu->addAction(caption);
    action->setShortcut(shortcut);
    // The editor's commands act only where the editor has the focus.
    action->setShortcutContext(Qt::WidgetShortcut);
    RVE->addAction(action);
    return action;
}

QAction* TextClipEditor::AddAction(QMenu* menu, const QString& caption, const QKeySequence& shortcut,
                                   void (TextClipEditor::*handler)())
{
    QAction* action = AddMenuItem(menu, caption, shortcut);
    connect(action, &QAction::triggered, this, handler);
    return action;
}

QAction* TextClipEditor::AddEditingAction(QMenu* menu, const QString& caption, const QKeySequence& shortcut,
                                          void (TextClipEditor::*handler)())
{
    QAction* action = AddMenuItem(menu, caption, shortcut);
    connect(action, &QAction::triggered, this, [this, handler] {
        if (!RefuseChange())
            (this->*handler)();
    });
    return action;
}

QAction* TextClipEditor::AddOutputAction(QMenu* menu, const QString& caption, const QKeySequence& shortcut,
                                         void (TextClipEditor::*handler)())
{
    QAction* action = AddMenuItem(menu, caption, shortcut);
    connect(action, &QAction::triggered, this, [this, handler] {
        if (clipText_ != ClipText::Waiting && !IsLoading())
            (this->*handler)();
    });
    return action;
}

void TextClipEditor::CreateMenus()
{
    auto button = [this](const QString& name, const QString& caption) {
        auto* tool = new QToolButton(W7ToolBarRVE);
        tool->setObjectName(name);
        tool->setText(caption);
        tool->setToolButtonStyle(Qt::ToolButtonTextOnly);
        W7ToolBarRVE->addWidget(tool);
        return tool;
    };
    btnTextScripts = button(QStringLiteral("btnTextScripts"), QStringLiteral("Scripts"));
    btnTextEditorView = button(QStringLiteral("btnTextEditorView"), QStringLiteral("View"));
    btnTextEditorFormat = button(QStringLiteral("btnTextEditorFormat"), QStringLiteral("Format"));
    btnTextEditorInOut = button(QStringLiteral("btnTextEditorInOut"), QStringLiteral("In-Out"));
    advpmnTextScripts = new QMenu(this);
    CreateScriptsMenu();
    pmTextEditorView = new QMenu(this);
    pmTextEditorFormat = new QMenu(this);
    pmTextEditorInOut = new QMenu(this);

    const auto ctrl = Qt::CTRL;
    const auto keypad = [](Qt::Key key) { return QKeySequence(QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, key)); };
    mTextZoomIn = AddAction(pmTextEditorView, QStringLiteral("Zoom In"), keypad(Qt::Key_Plus), &TextClipEditor::ZoomIn);
    mTextZoomDefault = AddAction(pmTextEditorView, QStringLiteral("Zoom Default"), keypad(Qt::Key_0), &TextClipEditor::ZoomTextEditorDefault);
    mTextZoomOut = AddAction(pmTextEditorView, QStringLiteral("Zoom Out"), keypad(Qt::Key_Minus), &TextClipEditor::ZoomOut);
    pmTextEditorView->addSeparator();
    mFontProportional = AddAction(pmTextEditorView, QStringLiteral("Proportional Font"), keypad(Qt::Key_1), &TextClipEditor::mFontProportionalClick);
    mFontMonospaced = AddAction(pmTextEditorView, QStringLiteral("Monospaced Font"), keypad(Qt::Key_2), &TextClipEditor::mFontMonospacedClick);
    for (QAction* radio : {mFontProportional, mFontMonospaced})
        radio->setCheckable(true);
    mFontProportional->setChecked(true);
    pmTextEditorView->addSeparator();
    mNonprintingCharacters = AddAction(pmTextEditorView, QStringLiteral("Show &Nonprinting Characters"), {}, &TextClipEditor::ToggleNonprintingCharacters);
    mNonprintingCharacters->setCheckable(true);

    mTextEditSelectAll = AddAction(pmTextEditorFormat, QStringLiteral("Select &All"), QKeySequence(ctrl | Qt::Key_A), &TextClipEditor::SelectAll);
    pmTextEditorFormat->addSeparator();
    mTextEditIncreaseIndent = AddEditingAction(pmTextEditorFormat, QStringLiteral("&Increase Indent"), QKeySequence(Qt::ALT | Qt::Key_Right), &TextClipEditor::IndentIncrease);
    mTextEditDecreaseIndent = AddEditingAction(pmTextEditorFormat, QStringLiteral("&Decrease Indent"), QKeySequence(Qt::ALT | Qt::Key_Left), &TextClipEditor::IndentDecrease);
    pmTextEditorFormat->addSeparator();
    mTextEditBold = AddEditingAction(pmTextEditorFormat, QStringLiteral("&Bold"), QKeySequence(ctrl | Qt::Key_B), &TextClipEditor::ToggleBold);
    mTextEditItalic = AddEditingAction(pmTextEditorFormat, QStringLiteral("&Italic"), QKeySequence(ctrl | Qt::Key_I), &TextClipEditor::ToggleItalic);
    mTextEditUnderline = AddEditingAction(pmTextEditorFormat, QStringLiteral("&Underline"), QKeySequence(ctrl | Qt::Key_U), &TextClipEditor::ToggleUnderline);
    mTextEditStrikeout = AddEditingAction(pmTextEditorFormat, QStringLiteral("&Strike out"), QKeySequence(ctrl | Qt::Key_Minus), &TextClipEditor::ToggleStrikeout);
    pmTextEditorFormat->addSeparator();
    mTextEditFont = AddEditingAction(pmTextEditorFormat, QStringLiteral("&Font and Text Layout..."), QKeySequence(ctrl | Qt::Key_L), &TextClipEditor::ChooseFont);
    mTextEditFontBackColor = AddEditingAction(pmTextEditorFormat, QStringLiteral("Text Bac&kground Color..."), QKeySequence(ctrl | Qt::Key_G), &TextClipEditor::ChooseBackColor);
    mTextEditParagraph = AddEditingAction(pmTextEditorFormat, QStringLiteral("&Paragraph..."), QKeySequence(ctrl | Qt::Key_R), &TextClipEditor::EditParagraph);
    mTextEditParagraphBordersandBackground = AddEditingAction(pmTextEditorFormat, QStringLiteral("Paragraph &Borders and Background..."), QKeySequence(ctrl | Qt::Key_K), &TextClipEditor::EditParagraphBordersAndBackground);

    mPasteDef = AddEditingAction(pmTextEditorInOut, QStringLiteral("&Paste as Rich Text"), QKeySequence(ctrl | Qt::Key_V), &TextClipEditor::PasteRich);
    mPasteAsText = AddEditingAction(pmTextEditorInOut, QStringLiteral("Paste as Plain &Text"), QKeySequence(ctrl | Qt::SHIFT | Qt::Key_V), &TextClipEditor::PasteText);
    mPasteSpecial = AddEditingAction(pmTextEditorInOut, QStringLiteral("Paste &Special..."), QKeySequence(ctrl | Qt::SHIFT | Qt::ALT | Qt::Key_V), &TextClipEditor::PasteSpecial);
    pmTextEditorInOut->addSeparator();
    mCopySelectionAsRTF = AddAction(pmTextEditorInOut, QStringLiteral("&Copy as Rich Text"), QKeySequence(ctrl | Qt::Key_C), &TextClipEditor::CopyAsRichText);
    mCopySelectionAsText = AddAction(pmTextEditorInOut, QStringLiteral("&Copy as Plain Text"), QKeySequence(Qt::Key_F4), &TextClipEditor::CopyAsText);
    pmTextEditorInOut->addSeparator();
    mSaveTextClip = AddAction(pmTextEditorInOut, QStringLiteral("Save"), QKeySequence(ctrl | Qt::Key_S), &TextClipEditor::mSaveTextClipClick);
    mSaveTextClip->setToolTip(QStringLiteral("Formatting is not kept in a plain-text clip; copy a selection as rich text instead."));
    mSaveTextClipAs = AddOutputAction(pmTextEditorInOut, QStringLiteral("Save &As..."), {}, &TextClipEditor::SaveAs);
    pmTextEditorInOut->addSeparator();
    mPrintTextclipPreview = AddOutputAction(pmTextEditorInOut, QStringLiteral("P&rint Preview..."), QKeySequence(ctrl | Qt::SHIFT | Qt::Key_P), &TextClipEditor::PrintPreview);
    Print1 = AddOutputAction(pmTextEditorInOut, QStringLiteral("&Print..."), QKeySequence(ctrl | Qt::Key_P), &TextClipEditor::PrintWithDialog);
    mPrintTextclipQuickPrint = AddOutputAction(pmTextEditorInOut, QStringLiteral("Quick &Print"), {}, &TextClipEditor::QuickPrint);

    connect(pmTextEditorView, &QMenu::aboutToShow, this, &TextClipEditor::pmTextEditorViewPopup);
    connect(pmTextEditorInOut, &QMenu::aboutToShow, this, &TextClipEditor::pmTextEditorInOutPopup);
    // A disabled item takes no keys: once the menu is gone, F4 and Ctrl+C copy again
    // (without a selection they copy nothing).
    connect(pmTextEditorInOut, &QMenu::aboutToHide, this, [this] {
        mCopySelectionAsRTF->setEnabled(true);
        mCopySelectionAsText->setEnabled(true);
    });
    connect(btnTextScripts, &QToolButton::clicked, this, [this] { ShowMenuBelow(advpmnTextScripts, btnTextScripts); });
    connect(btnTextEditorView, &QToolButton::clicked, this, [this] { ShowMenuBelow(pmTextEditorView, btnTextEditorView); });
    connect(btnTextEditorFormat, &QToolButton::clicked, this, [this] { ShowMenuBelow(pmTextEditorFormat, btnTextEditorFormat); });
    connect(btnTextEditorInOut, &QToolButton::clicked, this, [this] { ShowMenuBelow(pmTextEditorInOut, btnTextEditorInOut); });

    pmRVE = new QMenu(this);
    pmRVE->setObjectName(QStringLiteral("pmRVE"));
}

void TextClipEditor::ShowMenuBelow(QMenu* menu, QToolButton* button)
{
    editorMenuActionRunning_ = true;
    menu->exec(button->mapToGlobal(QPoint(0, button->height() + 1)));
    editorMenuActionRunning_ = false;
}

bool TextClipEditor::EditorActionAllowed() const
{
    return editorMenuActionRunning_ || (RVE->hasFocus() && RVE->isEnabled());
}

void TextClipEditor::pmRVEPopup(const QPoint& position)
{
    // The four items take the buttons' current captions and pictures each time.
    pmRVE->clear();
    const QPoint global = RVE->mapToGlobal(position);
    const std::pair<QToolButton*, QMenu*> entries[] = {{btnTextScripts, advpmnTextScripts},
                                                       {btnTextEditorView, pmTextEditorView},
                                                       {btnTextEditorFormat, pmTextEditorFormat},
                                                       {btnTextEditorInOut, pmTextEditorInOut}};
    for (const auto& [button, menu] : entries) {
        QAction* item = pmRVE->addAction(button->icon(), button->text());
        item->setEnabled(button->isEnabled());
        connect(item, &QAction::triggered, this, [this, menu = menu, global] {
            viewMenuFromEditor_ = menu == pmTextEditorView;
            editorMenuActionRunning_ = true;
            menu->exec(global);
            editorMenuActionRunning_ = false;
            viewMenuFromEditor_ = false;
        });
    }
    pmRVE->exec(global);
}

void TextClipEditor::pmTextEditorViewPopup()
{
    const bool fromEditor = RVE->hasFocus() || previousFocus_ == RVE || viewMenuFromEditor_;
    const bool zoomEnabled = isVisible() && fromEditor;
    for (QAction* item : {mTextZoomIn, mTextZoomDefault, mTextZoomOut})
        item->setEnabled(zoomEnabled);
    const bool plainClip = ClipFiles::IsPlainTextClip(shownTextClip_);
    for (QAction* item : {mFontProportional, mFontMonospaced})
        item->setEnabled(zoomEnabled && plainClip);
}

void TextClipEditor::pmTextEditorInOutPopup()
{
    const bool selection = RVE->textCursor().hasSelection();
    mCopySelectionAsRTF->setEnabled(selection);
    mCopySelectionAsText->setEnabled(selection);
}

// ---- loading and saving ----

void TextClipEditor::LoadClipIntoEditor(const QString& path, const QString& term)
{
    if (!shownTextClip_.isEmpty() && shownTextClip_.compare(path, Qt::CaseInsensitive) == 0) {
        if (term.isEmpty())
            return;
        if (IsLoading() || clipText_ == ClipText::Waiting)
            pendingTerm_ = term;
        else
            SelectFirstOccurrence(term);
        return;
    }
    ShowClipFromItsFile(path, term);
}

void TextClipEditor::ShowClipFromItsFile(const QString& path, const QString& term)
{
    loader_.Cancel();
    layoutWatch_->stop();
    pendingTerm_.clear();
    placeBeforeRelayout_.reset();
    shownTextClip_ = path;
    ShownClipChanged();
    RVE->clear();
    // The view is empty: the new zoom lays out nothing of the clip that goes.
    ApplyZoom();
    RVE->deleteUnusedStyles();
    clipText_ = Unseen() ? ClipText::Waiting : ClipText::Reading;
    SetTextClipModified(false);
    if (clipText_ == ClipText::Reading) {
        ReadShownClip(term);
        return;
    }
    // Read once the editor is seen; what it holds until then is nothing of the clip's.
    pendingTerm_ = term;
    RVE->setEnabled(true);
    RVE->setReadOnly(true);
}

void TextClipEditor::ReadWaitingClip()
{
    if (clipText_ != ClipText::Waiting)
        return;
    clipText_ = ClipText::Reading;
    ReadShownClip(std::exchange(pendingTerm_, QString()));
}

bool TextClipEditor::Unseen() const
{
    return !isVisible() || window()->isMinimized();
}

void TextClipEditor::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The editor has its real size now.
    if (!Unseen())
        ReadWaitingClip();
}

void TextClipEditor::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // A clip still being read or laid out is read anew when the editor is seen again;
    // a clip laid out anew in another zoom or font keeps its unsaved edits meanwhile.
    if (!IsLoading() || placeBeforeRelayout_)
        return;
    loader_.Cancel();
    layoutWatch_->stop();
    RVE->clear();
    found_ = {-1, -1};
    clipText_ = ClipText::Waiting;
}

void TextClipEditor::ReadShownClip(const QString& term)
{
    const QString path = shownTextClip_;
    // Taken before the read: a write meanwhile makes the file another version.
    shownFileVersion_ = platform::fileVersion(path);
    // The clip's styles join the editor's, and its addresses become links.
    const TextClipLoad::Request request{path, RVE->richDocument().styles,
                                        QApplication::palette().color(QPalette::WindowText), term, ShownLinesAtMost,
                                        ShownBytesAtMost};
    if (QFileInfo(path).size() <= TextClipLoad::InlineBytes) {
        ShowLoadedClip(path, std::make_shared<TextClipLoad::Result>(TextClipLoad::Read(request)));
        return;
    }
    // The editor keeps the focus but takes no input until the clip is shown whole.
    RVE->setEnabled(true);
    RVE->setReadOnly(true);
    ShowBusy(true);
    // Kept for a read that starts anew.
    pendingTerm_ = term;
    loader_.Start(request);
}

void TextClipEditor::ShowLoadedClip(const QString& path, const std::shared_ptr<TextClipLoad::Result>& result)
{
    if (path != shownTextClip_)
        return;
    if (result->partial) {
        RVE->showRendered(std::move(result->document));
        RVE->scrollToTop();
        return;
    }
    if (result->error)
        platform::reportErrors([&] { throw VostrelCommon::FileIoError(result->error->toStdString()); });
    else if (result->document.view)  // none when the read ended with the program
        RVE->showRendered(std::move(result->document));
    // A clip rendered anew in another font stays what its read made it.
    if (clipText_ == ClipText::Reading) {
        storedHeader_ = result->storedHeader;
        clipText_ = result->error ? ClipText::Failed
                    : result->cut != TextClipLoad::Cut::None ? ClipText::InPart
                                                             : ClipText::Whole;
    }
    if (!result->error && result->cut != TextClipLoad::Cut::None) {
        // Its edits could not be saved whole, nor copied.
        platform::showInformation(result->cut == TextClipLoad::Cut::Lines
                                      ? TextEditorLogic::ClipCutMessage(path, ShownLinesAtMost)
                                      : TextEditorLogic::ClipStartMessage(path, ShownBytesAtMost));
    }
    // A clip rendered anew in another font keeps its edits.
    if (!placeBeforeRelayout_)
        SetTextClipModified(false);
    found_ = {result->foundStart, result->foundEnd};
    EnableWhenLaidOut();
}

bool TextClipEditor::ShowsSmallClip() const
{
    return RVE->document()->characterCount() <= TextClipLoad::InlineCharacters;
}

bool TextClipEditor::IsLoading() const
{
    return loader_.IsLoading() || layoutWatch_->isActive();
}

void TextClipEditor::EnableWhenLaidOut()
{
    if (RVE->isVisible() && !ShowsSmallClip() && !RVE->laidOut()) {
        layoutWatch_->start();
        return;
    }
    if (layoutWatch_->isActive() || !ShowsSmallClip()) {
        // What reading and laying out a big clip took beside what it holds now goes back.
        platform::trimHeapWhenQuiet();
    }
    layoutWatch_->stop();
    // A clip that did not load whole takes no edits.
    RVE->setReadOnly(!HoldsWholeClip());
    RVE->setEnabled(true);
    ShowBusy(IsSaving());
    if (placeBeforeRelayout_) {
        ReturnTo(*std::exchange(placeBeforeRelayout_, std::nullopt));
    } else {
        // The caret waits at the end of the text, the view shows its start.
        QTextCursor end(RVE->document());
        end.movePosition(QTextCursor::End);
        RVE->setTextCursor(end);
        RVE->scrollToTop();
        if (found_.first >= 0)
            SelectText(found_.first, found_.second - found_.first);
        else if (!pendingTerm_.isEmpty())
            SelectFirstOccurrence(pendingTerm_);
        found_ = {-1, -1};
        pendingTerm_.clear();
    }
    ShowWaitingFont();
}

void TextClipEditor::KeepPlaceWhileLaidOutAnew()
{
    const QTextCursor caret = RVE->textCursor();
    placeBeforeRelayout_ = PlaceInClip{RVE->cursorForPosition(QPoint(0, 0)).position(), caret.anchor(), caret.position()};
    // The caret waits at the start meanwhile: the view would lay all that stands
    // before it out at once.
    RVE->setTextCursor(QTextCursor(RVE->document()));
    RVE->setReadOnly(true);
    ShowBusy(true);
}

void TextClipEditor::ReturnTo(const PlaceInClip& place)
{
    const int last = RVE->document()->characterCount() - 1;
    QTextCursor caret(RVE->document());
    caret.setPosition(std::min(place.caretAnchor, last));
    caret.setPosition(std::min(place.caretPosition, last), QTextCursor::KeepAnchor);
    RVE->setTextCursor(caret);
    // Scrolls the view so that the line that was on top is its first again.
    const QTextBlock block = RVE->document()->findBlock(std::min(place.lineOnTop, last));
    qreal top = RVE->document()->documentLayout()->blockBoundingRect(block).top();
    if (const QTextLayout* layout = block.layout()) {
        const QTextLine line = layout->lineForTextPosition(std::min(place.lineOnTop, last) - block.position());
        if (line.isValid())
            top += line.y();
    }
    RVE->verticalScrollBar()->setValue(int(std::ceil(top)));
}

void TextClipEditor::ShowBusy(bool busy)
{
    RVE->viewport()->setCursor(busy ? Qt::BusyCursor : Qt::IBeamCursor);
}

std::function<std::optional<platform::ClipboardContent>()> TextClipEditor::ShownClipClipboardContent()
{
    using Content = std::optional<platform::ClipboardContent>;
    if (ClipFiles::IsRichTextClip(shownTextClip_)) {
        return [document = RVE->richDocument()]() -> Content {
            const bool empty = std::all_of(document.items.cbegin(), document.items.cend(), [](const richtext::Item& item) {
                const richtext::TextItem* text = item.text();
                return text && text->text.isEmpty();
            });
            return empty ? std::nullopt : Content(richtext::clipboardContentOf(document, true));
        };
    }
    return [text = RVE->wholeTextReader()]() -> Content {
        platform::ClipboardContent content;
        content.text = text();
        const bool empty = std::all_of(content.text->cbegin(), content.text->cend(),
                                       [](QChar c) { return c == u'\r' || c == u'\n'; });
        return empty ? std::nullopt : Content(std::move(content));
    };
}

void TextClipEditor::ClearTextEditor()
{
    loader_.Cancel();
    layoutWatch_->stop();
    placeBeforeRelayout_.reset();
    RVE->setReadOnly(false);
    pendingTerm_.clear();
    ShowBusy(false);
    shownTextClip_.clear();
    clipText_ = ClipText::None;
    ShownClipChanged();
    SetTextClipModified(false);
    RVE->clear();
    RVE->deleteUnusedStyles();
    RVE->setEnabled(false);
    ShowWaitingFont();
}

void TextClipEditor::ShownClipChanged()
{
    ++showCount_;
    storedHeader_ = {};
    shownFileVersion_.reset();
    clipFileNotice_->hide();
    emit shownClipChanged();
}

void TextClipEditor::ShowClipFileNotice(const QString& text)
{
    clipFileNotice_->setText(text);
    clipFileNotice_->show();
}

void TextClipEditor::ShownClipFileGone()
{
    if (IsModified())
        ShowClipFileNotice(ClipFileGoneText);
}

bool TextClipEditor::ShowsClipFileGone() const
{
    return !clipFileNotice_->isHidden() && clipFileNotice_->text() == ClipFileGoneText;
}

bool TextClipEditor::ShowsClipFileChanged() const
{
    return !clipFileNotice_->isHidden() && clipFileNotice_->text() == ClipFileChangedText;
}

void TextClipEditor::ShownClipRenamed(const QString& path)
{
    shownTextClip_ = path;
    // Another program's file stays another program's under a new name.
    if (platform::fileVersion(path) == shownFileVersion_)
        clipFileNotice_->hide();
}

void TextClipEditor::TakeRewrittenCaption(const QString& path, const TextClipSave::RewrittenCaption& rewritten)
{
    // Another program's file stays another program's with a new caption.
    if (path != shownTextClip_ || rewritten.before != shownFileVersion_)
        return;
    storedHeader_ = rewritten.header;
    shownFileVersion_ = rewritten.after;
}

void TextClipEditor::ShownClipFileWritten()
{
    // A clip not read yet is read as it is when it is seen.
    if (clipText_ == ClipText::None || clipText_ == ClipText::Waiting)
        return;
    // The write may be the editor's own save, known as such once the save has ended.
    if (IsSaving() && savingClip_ == shownTextClip_) {
        afterSave_.push_back([this] { ShownClipFileWritten(); });
        return;
    }
    if (platform::fileVersion(shownTextClip_) == shownFileVersion_)
        return;
    if (IsModified())
        ShowClipFileNotice(ClipFileChangedText);
    else
        ShowClipFromItsFile(shownTextClip_, {});
}

// ---- text from the scripts and the external editors ----

bool TextClipEditor::HasSelection() const
{
    return RVE->textCursor().hasSelection();
}

QString TextClipEditor::SelectedText()
{
    return HasSelection() ? richtext::documentText(RVE->selectedDocument().items) : QString();
}

QString TextClipEditor::DocumentText()
{
    return richtext::documentText(RVE->richDocument().items);
}

int TextClipEditor::SelectionStart() const
{
    return RVE->textCursor().selectionStart();
}

int TextClipEditor::SelectionLength() const
{
    const QTextCursor cursor = RVE->textCursor();
    return cursor.selectionEnd() - cursor.selectionStart();
}

void TextClipEditor::SelectText(int start, int length)
{
    QTextCursor cursor(RVE->document());
    const int last = RVE->document()->characterCount() - 1;
    cursor.setPosition(std::clamp(start, 0, last));
    cursor.setPosition(std::clamp(start + length, 0, last), QTextCursor::KeepAnchor);
    RVE->setTextCursor(cursor);
}

void TextClipEditor::ReplaceSelection(const QString& text)
{
    RVE->insertText(text);
    SetTextClipModified(true);
}

void TextClipEditor::ReplaceWholeText(const QString& text)
{
    RVE->clear();
    RVE->deleteUnusedStyles();
    RVE->insertText(text);
    RVE->format();
    SetTextClipModified(true);
}

void TextClipEditor::FinishTakenText()
{
    richtext::Document& document = RVE->richDocument();
    richtext::deleteUnusedStyles(document);
    TextClipLoad::DetectHyperlinks(document, QApplication::palette().color(QPalette::WindowText));
    RVE->format();
    SetTextClipModified(true);
}

void TextClipEditor::TakeRichTextCopy(const QString& path)
{
    RVE->clear();
    RVE->deleteUnusedStyles();
    RVE->loadRtf(path);
    RVE->format();
    SetTextClipModified(true);
}

void TextClipEditor::SetTextClipModified(bool on)
{
    const bool saveable = on && HoldsWholeClip();
    mSaveTextClip->setEnabled(saveable);
    // The caption alone while nothing is changed; the picture beside it says so.
    btnTextEditorInOut->setIcon(on ? ButtonImage(TextChangedImage) : QIcon());
    btnTextEditorInOut->setToolButtonStyle(on ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonTextOnly);
    if (modified_ != on) {
        modified_ = on;
        emit modifiedChanged(on);
    }
}

void TextClipEditor::mSaveTextClipClick()
{
    // Never what the editor holds of a clip that it did not read whole.
    if (!mSaveTextClip->isEnabled() || IsSaving() || !HoldsWholeClip())
        return;
    // Always the clip on show: the list's selection may already point elsewhere.
    const QString path = shownTextClip_;
    // A plain clip keeps only the text, which the view gives without the model being
    // recovered from it. A rich clip's model is recovered from the view here, on the
    // window's thread; its RTF is written on the worker. The editor already holds
    // what is written, so nothing is read back.
    const bool plain = ClipFiles::IsPlainTextClip(path);
    const richtext::Document document = plain ? richtext::Document() : RVE->richDocument();
    const std::function<QString()> text = plain ? RVE->wholeTextReader() : std::function<QString()>();
    const quint64 editsAtSave = edits_;
    const auto save = [path, text, document, header = storedHeader_, version = shownFileVersion_]() -> SaveOutcome {
        try {
            return {TextClipSave::SaveEditedClip(path, text, document, header, version), nullptr};
        } catch (...) {
            return {std::nullopt, std::current_exception()};
        }
    };
    if (ShowsSmallClip()) {
        SaveEnded(path, save(), editsAtSave);
        return;
    }
    savingClip_ = path;
    editsAtSave_ = editsAtSave;
    ShowBusy(true);
    saveWatcher_ = new QFutureWatcher<SaveOutcome>(this);
    connect(saveWatcher_, &QFutureWatcherBase::finished, this, &TextClipEditor::FinishSave);
    saveWatcher_->setFuture(QtConcurrent::run(save));
}

void TextClipEditor::FinishSave()
{
    if (!saveWatcher_)
        return;
    QFutureWatcher<SaveOutcome>* const watcher = std::exchange(saveWatcher_, nullptr);
    watcher->disconnect(this);
    watcher->waitForFinished();
    watcher->deleteLater();
    const QString path = std::exchange(savingClip_, QString());
    ShowBusy(IsLoading());
    SaveEnded(path, watcher->result(), editsAtSave_);
    // A step may start nothing that waits here again: no save runs now.
    for (const std::function<void()>& step : std::exchange(afterSave_, {}))
        step();
}

void TextClipEditor::AfterSaveOf(const QString& path, std::function<void()> step)
{
    if (IsSaving() && savingClip_.compare(path, Qt::CaseInsensitive) == 0)
        afterSave_.push_back(std::move(step));
    else
        step();
}

void TextClipEditor::SaveEnded(const QString& path, const SaveOutcome& outcome, quint64 editsAtSave)
{
    const auto& [saved, failure] = outcome;
    if (failure) {
        platform::reportErrors([failure = failure] { std::rethrow_exception(failure); });
        return;
    }
    if (!saved)
        return;
    if (path == shownTextClip_) {
        storedHeader_ = saved->header;
        shownFileVersion_ = saved->version;
        // A clip whose file went, or that another program wrote, may have been
        // written under another name.
        ShownClipRenamed(saved->path);
        // Edits made while it was written still wait for a save.
        if (edits_ == editsAtSave)
            SetTextClipModified(false);
    }
    emit textClipSaved(saved->path);
}

// ---- links ----

void TextClipEditor::RVEMouseMove(const QPoint& position, Qt::KeyboardModifiers modifiers)
{
    if (IsLoading() || IsSaving())
        return;  // the busy cursor stays
    const bool overLink = (modifiers & Qt::ControlModifier) && RVE->itemAt(position).isHyperlink;
    RVE->viewport()->setCursor(overLink ? Qt::PointingHandCursor : Qt::IBeamCursor);
}

void TextClipEditor::RVERVMouseDown(const QPoint& position, Qt::MouseButton button, Qt::KeyboardModifiers modifiers)
{
    if (button != Qt::LeftButton || !(modifiers & Qt::ControlModifier))
        return;
    const richtext::ItemAtPoint item = RVE->itemAt(position);
    if (!item.isHyperlink)
        return;
    OpenLink(item.tag);
}

bool TextClipEditor::RefuseChange()
{
    switch (clipText_) {
    case ClipText::Whole:
        if (!IsLoading())
            return false;
        [[fallthrough]];
    case ClipText::Waiting:
    case ClipText::Reading:
        platform::beep();
        return true;
    case ClipText::InPart:
        platform::showInformation(TextEditorLogic::ClipInPartMessage(shownTextClip_));
        return true;
    case ClipText::None:
    case ClipText::Failed:
        break;
    }
    return true;
}

bool TextClipEditor::eventFilter(QObject* watched, QEvent* event)
{
    const bool key = event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress;
    // Whatever shows the editor to the user reads the clip that waits: its view drawn,
    // a click or a key in it. A window manager may never say that a minimized window
    // came back, but a window that is drawn is seen. Nothing is read while painting.
    if (watched == RVE->viewport() && event->type() == QEvent::Paint && clipText_ == ClipText::Waiting)
        QMetaObject::invokeMethod(this, &TextClipEditor::ReadWaitingClip, Qt::QueuedConnection);
    if ((watched == RVE && key) || (watched == RVE->viewport() && event->type() == QEvent::MouseButtonPress))
        ReadWaitingClip();

    if ((watched == RVE || watched == RVE->viewport()) && RVE->isReadOnly() && RefusesDrop(event))
        return true;
    if (watched == RVE->viewport()) {
        if (event->type() == QEvent::MouseMove) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            RVEMouseMove(mouse->position().toPoint(), mouse->modifiers());
        } else if (event->type() == QEvent::MouseButtonPress) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            RVERVMouseDown(mouse->position().toPoint(), mouse->button(), mouse->modifiers());
        }
    } else if (watched == RVE && key && IsLoading()) {
        // Keys wait for the clip: a jump to its end would lay all of it out at once.
        // Taking the override keeps the editor's shortcuts from running meanwhile. The
        // user hears each key that is refused.
        if (event->type() == QEvent::KeyPress && !TextEditorLogic::IsModifierKey(static_cast<QKeyEvent*>(event)->key()))
            platform::beep();
        event->accept();
        return true;
    } else if (watched == RVE && event->type() == QEvent::ShortcutOverride) {
        // The keypad's keys with Ctrl are the editor's own: a shortcut of the main
        // keyboard's key of the same name (Ctrl+- strikes out) must not take them.
        if (ZoomOrFontCommand(*static_cast<QKeyEvent*>(event))) {
            event->accept();
            return true;
        }
    } else if (watched == RVE && event->type() == QEvent::KeyPress) {
        const auto* pressed = static_cast<QKeyEvent*>(event);
        const bool cutsSelection = pressed->matches(QKeySequence::Cut) && HasSelection();
        if (RVE->isReadOnly() && (cutsSelection || TextEditorLogic::ChangesText(pressed->key(), pressed->text()))) {
            // A clip that the editor does not hold whole takes no keys; the user
            // hears each that is refused, as while a clip loads.
            platform::beep();
            return true;
        }
        if (pressed->matches(QKeySequence::Copy)) {
            // Qt's own copy would make the formats of a big selection here and now.
            CopySelection(true);
            return true;
        }
        return RVEKeyDown(*static_cast<QKeyEvent*>(event));
    }
    return QWidget::eventFilter(watched, event);
}

bool TextClipEditor::RefusesDrop(QEvent* event)
{
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // Taken up to its drop, which a text that can take no change refuses with a
        // sound, as it refuses typing.
        auto* drag = static_cast<QDragMoveEvent*>(event);
        const QMimeData* offered = drag->mimeData();
        if (!offered || !(offered->hasText() || offered->hasHtml() || offered->hasUrls()))
            return false;
        drag->acceptProposedAction();
        return true;
    }
    case QEvent::Drop:
        platform::beep();
        // The source keeps what it offered.
        static_cast<QDropEvent*>(event)->setDropAction(Qt::IgnoreAction);
        event->ignore();
        return true;
    default:
        return false;
    }
}

TextClipEditor::Command TextClipEditor::ZoomOrFontCommand(const QKeyEvent& key)
{
    // The numeric pad's keys arrive with the keypad modifier, which no shortcut of a
    // menu item can be relied on to match.
    if ((key.modifiers() & ~Qt::KeypadModifier) != Qt::ControlModifier || !(key.modifiers() & Qt::KeypadModifier))
        return nullptr;
    switch (key.key()) {
    case Qt::Key_Plus: return &TextClipEditor::ZoomIn;
    case Qt::Key_Minus: return &TextClipEditor::ZoomOut;
    case Qt::Key_0: case Qt::Key_Insert: return &TextClipEditor::ZoomTextEditorDefault;
    case Qt::Key_1: case Qt::Key_End: return &TextClipEditor::mFontProportionalClick;
    case Qt::Key_2: case Qt::Key_Down: return &TextClipEditor::mFontMonospacedClick;
    default: return nullptr;
    }
}

bool TextClipEditor::RVEKeyDown(const QKeyEvent& key)
{
    const Command command = ZoomOrFontCommand(key);
    if (command)
        (this->*command)();
    return command != nullptr;
}

// ---- view ----

void TextClipEditor::ApplyZoom()
{
    const int percent = TextEditorLogic::ZoomPercent(zoom_, RVE->logicalDpiY());
    // A clip still being read is laid out with the new zoom as it comes.
    if (ShowsSmallClip() || IsLoading() || !RVE->isVisible()) {
        RVE->setZoomPercent(percent);
        return;
    }
    // A big clip is laid out anew in steps, as after its read.
    KeepPlaceWhileLaidOutAnew();
    RVE->setZoomPercent(percent);
    EnableWhenLaidOut();
}

void TextClipEditor::ZoomTextEditor(bool in)
{
    const int zoom = TextEditorLogic::ZoomStep(zoom_, in);
    if (!RVE->fitsZoom(TextEditorLogic::ZoomPercent(zoom, RVE->logicalDpiY()))) {
        platform::beep();
        return;
    }
    zoom_ = zoom;
    ApplyZoom();
}

void TextClipEditor::ZoomTextEditorDefault()
{
    zoom_ = TextEditorLogic::DefaultZoom;
    ApplyZoom();
}

bool TextClipEditor::MonospacedFontChosen() const
{
    return monospacedChosen_;
}

void TextClipEditor::UseFont(bool monospaced)
{
    const std::function<QString()>& setting = monospaced ? MonospaceFontSetting : ProportionalFontSetting;
    const QString configured = setting ? setting() : QString();
    const QString font = configured.isEmpty() ? (monospaced ? TextEditorLogic::DefaultMonospacedFont
                                                            : TextEditorLogic::DefaultProportionalFont)
                                              : configured;
    if (!TextEditorLogic::FontInstalled(font)) {
        platform::showInformation(TextEditorLogic::MissingFontMessage(font, monospaced, !configured.isEmpty()));
        // A triggered item has already toggled its check mark: it goes back.
        mFontMonospaced->setChecked(monospacedChosen_);
        mFontProportional->setChecked(!monospacedChosen_);
        return;
    }
    monospacedChosen_ = monospaced;
    mFontMonospaced->setChecked(monospaced);
    mFontProportional->setChecked(!monospaced);
    // A clip being read or laid out takes the font once it is on show whole.
    waitingFont_ = font;
    if (!IsLoading())
        ShowWaitingFont();
}

void TextClipEditor::ShowWaitingFont()
{
    if (!waitingFont_)
        return;
    const bool inPlace = ShowsSmallClip() || !RVE->isVisible();
    // A big plain clip is rendered anew from its text, as its file is read: its model
    // need not be recovered from an edited view. Any other model is recovered before
    // its style changes, so that its text keeps style 0.
    const bool fromText = !inPlace && ClipFiles::IsPlainTextClip(shownTextClip_);
    richtext::StyleSheet& styles = fromText ? RVE->styles() : RVE->richDocument().styles;
    richtext::TextStyle normal = styles.textStyle(0);
    normal.fontName = *std::exchange(waitingFont_, std::nullopt);
    styles.setTextStyle(0, normal);
    if (inPlace) {
        RVE->format();
        return;
    }
    // Rendered on a worker and then laid out in steps.
    KeepPlaceWhileLaidOutAnew();
    if (fromText)
        loader_.RenderPlainText(shownTextClip_, RVE->wholeTextReader(), styles,
                                QApplication::palette().color(QPalette::WindowText));
    else
        loader_.Render(shownTextClip_, RVE->richDocument());
}

void TextClipEditor::mFontProportionalClick()
{
    UseFont(false);
}

void TextClipEditor::mFontMonospacedClick()
{
    UseFont(true);
}

void TextClipEditor::ToggleNonprintingCharacters()
{
    QTextOption option = RVE->document()->defaultTextOption();
    const QTextOption::Flags shown = QTextOption::ShowTabsAndSpaces | QTextOption::ShowLineAndParagraphSeparators;
    option.setFlags(mNonprintingCharacters->isChecked() ? option.flags() | shown : option.flags() & ~shown);
    RVE->document()->setDefaultTextOption(option);
}

// ---- search and statistics ----

void TextClipEditor::SelectFirstOccurrence(const QString& term)
{
    const auto [start, end] = richtext::ViewText(*RVE->document()).find(term);
    if (start >= 0) {
        SelectText(start, end - start);
        return;
    }
    QTextCursor cursor = RVE->textCursor();
    cursor.movePosition(QTextCursor::Start);
    RVE->setTextCursor(cursor);
}

TextEditorLogic::StatisticsTexts TextClipEditor::Statistics()
{
    return TextEditorLogic::CaptionStatistics(RVE->richDocument().items, RVE->lineCount());
}

// ---- formatting ----

void TextClipEditor::SelectAll()
{
    RVE->selectAll();
}

void TextClipEditor::Indent(int pixels)
{
    if (!EditorActionAllowed())
        return;
    RVE->changeSelectedParagraphs(
        [pixels](QTextBlockFormat& format) { format.setLeftMargin(std::max<qreal>(0, format.leftMargin() + pixels)); });
}

void TextClipEditor::IndentIncrease()
{
    Indent(IndentStepPixels);
}

void TextClipEditor::IndentDecrease()
{
    Indent(-IndentStepPixels);
}

void TextClipEditor::ToggleBold()
{
    RVE->setFontWeight(RVE->fontWeight() >= QFont::DemiBold ? QFont::Normal : QFont::Bold);
}

void TextClipEditor::ToggleItalic()
{
    RVE->setFontItalic(!RVE->fontItalic());
}

void TextClipEditor::ToggleUnderline()
{
    RVE->setFontUnderline(!RVE->fontUnderline());
}

void TextClipEditor::ToggleStrikeout()
{
    QTextCharFormat format;
    format.setFontStrikeOut(!RVE->currentCharFormat().fontStrikeOut());
    RVE->mergeCurrentCharFormat(format);
}

void TextClipEditor::ChooseFont()
{
    if (!RVE->isEnabled())  // no clip on show
        return;
    bool chosen = false;
    const QFont font = QFontDialog::getFont(&chosen, RVE->currentFont(), this);
    if (!chosen)
        return;
    QTextCharFormat format;
    format.setFont(font, QTextCharFormat::FontPropertiesSpecifiedOnly);
    RVE->mergeCurrentCharFormat(format);
}

void TextClipEditor::ChooseBackColor()
{
    if (!RVE->isEnabled())  // no clip on show
        return;
    const QColor color = QColorDialog::getColor(RVE->textBackgroundColor(), this);
    if (color.isValid())
        RVE->setTextBackgroundColor(color);
}

void TextClipEditor::MergeIntoSelectedParagraphs(const QTextBlockFormat& changes)
{
    RVE->changeSelectedParagraphs([&changes](QTextBlockFormat& format) { format.merge(changes); });
}

void TextClipEditor::EditParagraph()
{
    if (!RVE->isEnabled())  // no clip on show
        return;
    if (const auto changes = ParagraphDialogs::EditParagraph(this, richtext::paragraphFormat(RVE->textCursor().blockFormat())))
        MergeIntoSelectedParagraphs(*changes);
}

void TextClipEditor::EditParagraphBordersAndBackground()
{
    if (!RVE->isEnabled())  // no clip on show
        return;
    if (const auto changes =
            ParagraphDialogs::EditBordersAndBackground(this, richtext::paragraphFormat(RVE->textCursor().blockFormat()))) {
        MergeIntoSelectedParagraphs(*changes);
        RVE->viewport()->update();
    }
}

// ---- clipboard ----

void TextClipEditor::PasteRich()
{
    platform::reportErrors([this] { RVE->paste(clipboard_); });
}

void TextClipEditor::PasteText()
{
    platform::reportErrors([this] {
        if (!clipboard_.open())
            throw platform::ClipboardAccessError("The clipboard cannot be opened.");
        const QString text = clipboard_.text();
        clipboard_.close();
        if (!text.isEmpty()) {
            RVE->insertText(text);
            RVE->notifyChange();
        }
    });
}

void TextClipEditor::PasteSpecial()
{
    if (!EditorActionAllowed())
        return;
    QStringList choices;
    if (clipboard_.hasFormat(platform::ClipboardFormat::RichText) || clipboard_.hasFormat(platform::ClipboardFormat::NativeRichText))
        choices << RichTextChoice;
    if (clipboard_.hasFormat(platform::ClipboardFormat::Text))
        choices << PlainTextChoice;
    if (choices.isEmpty())
        return;
    bool chosen = false;
    const QString choice = QInputDialog::getItem(this, QStringLiteral("Paste Special"), QStringLiteral("As:"), choices, 0, false, &chosen);
    if (!chosen)
        return;
    if (choice == RichTextChoice)
        PasteRich();
    else
        PasteText();
}

void TextClipEditor::CopySelection(bool asRichText)
{
    const QTextCursor selection = RVE->textCursor();
    if (!selection.hasSelection())
        return;
    const auto make = RVE->selectionContent(asRichText);
    // A big selection's formats are made beside the window; a newer copy replaces it.
    const quint64 copy = ++selectionCopies_;
    const bool quick = selection.selectionEnd() - selection.selectionStart() <= TextClipLoad::InlineCharacters;
    MakeTextClipClipboardContentBeside(this, quick, [make] { return std::optional(make()); },
                                       [this, copy](const TextClipContentRead& made) {
                                           if (copy != selectionCopies_)
                                               return;
                                           platform::reportErrors([&] {
                                               if (made.failure)
                                                   std::rethrow_exception(made.failure);
                                               if (!clipboard_.open())
                                                   throw platform::ClipboardAccessError("The clipboard cannot be opened.");
                                               RVE->putSelectionContent(clipboard_, *made.content);
                                               clipboard_.close();
                                           });
                                       });
}

// ---- files and printing ----

void TextClipEditor::SaveAs()
{
    if (!RVE->isEnabled())  // no clip on show
        return;
    QFileDialog dialog(this);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters(TextClipExport::SaveAsFilters());
    dialog.setDefaultSuffix(QStringLiteral("rtf"));
    dialog.selectFile(TextClipExport::DefaultSaveAsName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const TextClipExport::SaveFormat format = TextClipExport::FormatOfFilter(dialog.selectedNameFilter());
    if (TextClipExport::LosesFormatting(format)
        && platform::askYesNo(TextClipExport::LostFormattingQuestion) != platform::DialogButton::Yes)
        return;
    const QString path = dialog.selectedFiles().constFirst();
    if (!TextClipExport::SaveDocument(RVE->richDocument(), path, format))
        platform::showError(QStringLiteral("Cannot save the file \"") + path + QStringLiteral("\"."));
}

void TextClipEditor::PrintPreview()
{
    if (!RVE->isEnabled())  // no clip on show
        return;
    QPrintPreviewDialog preview(this);
    connect(&preview, &QPrintPreviewDialog::paintRequested, this,
            [this](QPrinter* printer) { TextClipExport::Print(RVE->richDocument(), *printer); });
    preview.exec();
}

void TextClipEditor::PrintWithDialog()
{
    if (!RVE->isEnabled())  // no clip on show
        return;
    QPrinter printer;
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() == QDialog::Accepted)
        TextClipExport::Print(RVE->richDocument(), printer);
}

void TextClipEditor::QuickPrint()
{
    if (!RVE->isEnabled())  // no clip on show
        return;
    const QPrinterInfo defaultPrinter = QPrinterInfo::defaultPrinter();
    if (defaultPrinter.isNull()) {
        platform::showError(QStringLiteral("There is no default printer."));
        return;
    }
    QPrinter printer(defaultPrinter);
    TextClipExport::Print(RVE->richDocument(), printer);
}
