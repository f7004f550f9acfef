// The text clip list: its listing of the folder, the rows that arrive later, the
// order, the source line of the selected clip, its keys and menu, and the copy of a
// clip back to the clipboard.
#include "history-browser/orbekmain.h"

#include "common/clipfiles.h"
#include "common/links.h"
#include "history-browser/jamfilelist.h"
#include "history-browser/textclipcopy.h"
#include "history-browser/textclipmodel.h"
#include "history-browser/textclipreader.h"
#include "history-browser/textclipsourceline.h"
#include "history-browser/optionspage.h"
#include "history-browser/textclipeditor.h"
#include "history-browser/textclipsearch.h"
#include "history-browser/textclipspage.h"
#include "history-browser/textlistkeys.h"
#include "platform/clipboard/clipboard.h"
#include "platform/dialogs/dialogs.h"
#include "platform/watch/folderwatcher.h"

#include <QBuffer>
#include <QFileInfo>
#include <QHeaderView>
#include <QSpinBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QProgressBar>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QToolButton>
#include <QToolTip>

#include <functional>

namespace {

// Starting widths, in pixels, of the document and program columns when the list is set up.
constexpr int documentColumnWidth = 100;
constexpr int programColumnWidth = 100;
// The Windows virtual-key code of Control; holding it while clicking the copy button also
// minimizes the window.
constexpr int virtualKeyControl = 0x11;

// The picture in front of a linked document: a small globe, as an address the
// status line's HTML can name.
QString LinkPicture()
{
    // Drawn on a 16 by 16 transparent pixmap: an outer circle, a narrower ellipse as a meridian
    // and a horizontal line as the equator.
    constexpr int size = 16;
    QPixmap picture(size, size);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0, 0, 160), 1.2));
    painter.setBrush(QColor(200, 225, 255));
    painter.drawEllipse(QRectF(1.5, 1.5, 13, 13));
    painter.drawEllipse(QRectF(5, 1.5, 6, 13));
    painter.drawLine(QPointF(1.5, 8), QPointF(14.5, 8));
    painter.end();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    // As a data URL, the picture travels inside the label's HTML and needs no file or resource.
    return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64());
}

// An empty command, such as an unset OpenInDefaultTextEditor, does nothing.
void Run(const std::function<void()>& command)
{
    if (command)
        command();
}

// Hands the list's key, focus and mouse-enter events to the window.
class ListEventFilter : public QObject {
public:
    ListEventFilter(QObject* parent, std::function<bool(QKeyEvent*)> key, std::function<void()> focusIn,
                    std::function<void()> enter)
        : QObject(parent), key_(std::move(key)), focusIn_(std::move(focusIn)), enter_(std::move(enter))
    {
    }

protected:
    // Both key presses and releases go to key_, whose answer decides whether the list still sees
    // the key; focus and enter events are only reported and always reach the list as well.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)
            return key_(static_cast<QKeyEvent*>(event));
        if (event->type() == QEvent::FocusIn)
            focusIn_();
        if (event->type() == QEvent::Enter)
            enter_();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<bool(QKeyEvent*)> key_;
    std::function<void()> focusIn_;
    std::function<void()> enter_;
};

// Reports the page's showing and hiding.
class ShowHideFilter : public QObject {
public:
    ShowHideFilter(QObject* parent, std::function<void()> shown, std::function<void()> hidden)
        : QObject(parent), shown_(std::move(shown)), hidden_(std::move(hidden))
    {
    }

protected:
    // The events are only reported; the page still gets them.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            shown_();
        else if (event->type() == QEvent::Hide)
            hidden_();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> shown_;
    std::function<void()> hidden_;
};

}  // namespace

// Joins the text clip list to its model, reader, status label, menu and editor.
void TformOrbek::CreateTextClipList()
{
    TJamFileList* const list = pageTextClips->JamFileListTextClips;
    textClips_ = new TextClipModel(this);
    list->setModel(textClips_);
    list->setColumnWidth(DocumentColumn, documentColumnWidth);
    list->setColumnWidth(ProgramColumn, programColumnWidth);
    list->header()->setSectionsClickable(true);
    list->header()->setSortIndicatorShown(true);
    // Section -1 shows no column as sorted until the first sort after a listing.
    list->header()->setSortIndicator(-1, Qt::AscendingOrder);
    // A click on a header sorts the model by that column.
    connect(list->header(), &QHeaderView::sortIndicatorChanged, textClips_, &TextClipModel::sort);

    textClipReader_ = new TextClipReader(this);
    connect(textClipReader_, &TextClipReader::RowsRead, this, &TformOrbek::JamFileListTextClipsAddItem);
    connect(textClipReader_, &TextClipReader::ListingProgress, this, &TformOrbek::JamFileListTextClipsSearchProgress);
    connect(textClipReader_, &TextClipReader::ListingEnded, this, &TformOrbek::JamFileListTextClipsEndSearch);

    connect(list->selectionModel(), &QItemSelectionModel::selectionChanged, this, &TformOrbek::JamFileListTextClipsChange);
    // Entering the list with the mouse or showing the page puts the selected clip's source line
    // back in the status label, which hiding the page empties.
    list->installEventFilter(new ListEventFilter(
        this, [this](QKeyEvent* event) { return JamFileListTextClipsKey(event); },
        [this] { textListKeys_.FocusCame(); }, [this] { ShowTextClipSource(); }));
    pageTextClips->installEventFilter(new ShowHideFilter(
        this, [this] { ShowTextClipSource(); }, [this] { HTMLStatusText->clear(); }));
    connect(list, &QAbstractItemView::doubleClicked, this, [this] { pageTextClips->EditTextClipCaption(); });
    connect(list, &QWidget::customContextMenuRequested, this, &TformOrbek::pmTextClipsPopup);

    connect(pageTextClips->mTextClipCopy, &QAction::triggered, this,
            [this] { CopyTextClipCommand(pageTextClips->mTextClipCopy); });
    connect(pageTextClips->mTextClipCopyMinimize, &QAction::triggered, this,
            [this] { CopyTextClipCommand(pageTextClips->mTextClipCopyMinimize); });
    connect(pageTextClips->mOpenInDefEditor, &QAction::triggered, this,
            [this] { Run(pageTextClips->OpenInDefaultTextEditor); });
    connect(pageTextClips->mEditTextClipName, &QAction::triggered, this,
            [this] { pageTextClips->EditTextClipCaption(); });
    connect(pageTextClips->mDeleteSelTextClip, &QAction::triggered, this, &TformOrbek::DeleteSelectedTextClip);
    connect(pageTextClips->mClearTextClips, &QAction::triggered, this, &TformOrbek::mClearTextClipsClick);
    connect(pageTextClips->btnCopy, &QToolButton::clicked, this, [this] { CopyTextClipCommand(pageTextClips->btnCopy); });

    // Kept off so that a click emits linkActivated and HTMLStatusBarAnchorClick decides what is
    // opened.
    HTMLStatusText->setOpenExternalLinks(false);
    connect(HTMLStatusText, &QLabel::linkActivated, this, &TformOrbek::HTMLStatusBarAnchorClick);
    connect(HTMLStatusText, &QLabel::linkHovered, this, &TformOrbek::HTMLStatusBarAnchorHover);

    TextClipEditor* const editor = pageTextClips->textEditor;
    // An empty path, which several methods below emit, clears the editor.
    connect(pageTextClips, &TextClipsPage::CurrentTextClipChanged, editor, [editor](const QString& path) {
        if (path.isEmpty())
            editor->ClearTextEditor();
        else
            editor->ShowTextClip(path);
    });
    KeepEditedTextClip();
}

// Counts whole selected rows, not cells.
int TformOrbek::SelectedTextClipCount() const
{
    return int(pageTextClips->JamFileListTextClips->selectionModel()->selectedRows().size());
}

// Empty for no selection and for several selected clips alike.
QString TformOrbek::SelectedTextClipPath() const
{
    const QStringList paths = pageTextClips->JamFileListTextClips->selectedPaths();
    return paths.size() == 1 ? paths.first() : QString();
}

// The explicit emit is needed because clearing the selection reaches the editor through
// JamFileListTextClipsChange only once the listing is done.
void TformOrbek::DropShownTextClip()
{
    pageTextClips->JamFileListTextClips->selectionModel()->clear();
    emit pageTextClips->CurrentTextClipChanged(QString());
}

void TformOrbek::ReloadTextClipList()
{
    // Cleared first, so that the selection changes made by Clear are ignored by
    // JamFileListTextClipsChange and rows that arrive count as a listing:
    // JamFileListTextClipsAddItem neither purges nor sorts them.
    S.TextListingDone = false;
    // Rows still coming from the previous listing would otherwise be added to the new one.
    textClipReader_->Cancel();
    // A search running now reads the rows of the list that goes.
    pageTextClips->textClipSearch->CancelSearch();
    // Unsaved edits outlive the listing: their clip stays on show and is listed again.
    RememberEditedTextClipRow();
    textClips_->Clear();
    // The editor is cleared only when no edited clip is kept on show.
    if (!editedTextClipRow_)
        emit pageTextClips->CurrentTextClipChanged(QString());
    int files = 0;
    for (const QString& mask : ClipFiles::TextClipMasks)
        files += CountFiles(S.TextClipFolder, mask);
    // With no file under any mask the listing ends at once, without starting the reader.
    if (files == 0) {
        JamFileListTextClipsEndSearch();
        return;
    }
    textClipReader_->List(S.TextClipFolder, ClipFiles::TextClipMasks);
}

// Rows from the reader, both of a listing and of files written later.
void TformOrbek::JamFileListTextClipsAddItem(const QList<TextClipRow>& rows)
{
    // A file that went while it was read has had its deletion seen already.
    QList<TextClipRow> present;
    present.reserve(rows.size());
    for (const TextClipRow& row : rows) {
        // Rows whose files NameTaken no longer finds are dropped.
        if (ClipFiles::NameTaken(row.path))
            present.append(row);
    }
    const int added = textClips_->AddRows(present);
    // During a listing rows are only appended; sorting waits for JamFileListTextClipsEndSearch.
    if (!S.TextListingDone || added == 0)
        return;
    // Clips that arrived while the program runs; the folder is looked through only
    // when the list holds more than the maximum.
    if (textClips_->rowCount() > pageOptions->spedtMaxTextClips->value())
        PurgeTextClips();
    // A new clip goes to the top and the page comes to the front; with a maximum of 100 and 101
    // rows, PurgeTextClips runs first.
    SortTextClipsNewestFirst();
    ActivateClipPage(pageTextClips);
}

void TformOrbek::JamFileListTextClipsSearchProgress(int filesRead)
{
    // The maximum only grows, so the value never exceeds it: after 250 files the bar reads "250
    // Text-Clips" with a maximum of at least 250.
    JvSpecialProgressTextClips->setMaximum(qMax(JvSpecialProgressTextClips->maximum(), filesRead));
    JvSpecialProgressTextClips->setValue(filesRead);
    JvSpecialProgressTextClips->setFormat(QString::number(filesRead) + QStringLiteral(" Text-Clips"));
}

void TformOrbek::JamFileListTextClipsEndSearch()
{
    pageTextClips->textClipSearch->ResetSearch();
    ListEditedTextClipAgain();
    if (textClips_->rowCount() == 0)
        emit pageTextClips->CurrentTextClipChanged(QString());
    SortTextClipsNewestFirst();
    // Set before JamFileListTextClipsChange, which returns at once while the listing is not done.
    S.TextListingDone = true;
    // The row that the sort selected was not shown while the listing ran.
    JamFileListTextClipsChange();
    TellUnlistedClips(S.TextClipFolder, {ClipFiles::PlainTextExtension, ClipFiles::RichTextExtension});
}

// Applies one batch of folder changes to the list.
void TformOrbek::FollowTextClipFolder(const QList<platform::FolderChange>& changes)
{
    if (changes.isEmpty()) {
        // The system lost track of the folder's changes: only a new listing is sure.
        ReloadTextClipList();
        return;
    }
    QStringList arrived;
    // Each path is read once however many changes of it the batch holds.
    const auto arrive = [&arrived](const QString& path) {
        if (!arrived.contains(path))
            arrived.append(path);
    };
    for (const platform::FolderChange& change : changes) {
        // The folder is joined directly to the file name, so S.TextClipFolder ends in its
        // separator.
        const QString path = S.TextClipFolder + change.name;
        switch (change.kind) {
        case platform::FolderChange::Kind::Deleted:
        case platform::FolderChange::Kind::MovedOut:
            // A rewrite of a clip (a new caption, a save) puts the new file in the old
            // one's place: the clip stays listed, selected and shown as it is.
            if (QFileInfo::exists(path)) {
                arrive(path);
                break;
            }
            // A write earlier in the batch of a file now gone must not be read.
            arrived.removeAll(path);
            // A rename that FollowTextClipRename follows keeps the clip's row; otherwise the clip
            // counts as gone.
            if (const auto name = platform::renamedTo(changes, change);
                name && FollowTextClipRename(path, S.TextClipFolder + *name))
                break;
            TextClipFileGone(path);
            break;
        case platform::FolderChange::Kind::Written:
        case platform::FolderChange::Kind::MovedIn:
            arrive(path);
            break;
        }
    }
    if (arrived.isEmpty())
        return;
    // The reader's rows come back through JamFileListTextClipsAddItem, which drops files that went
    // meanwhile.
    textClipReader_->Read(arrived);
    TextClipFilesWritten(arrived);
}

void TformOrbek::SortTextClipsNewestFirst()
{
    TJamFileList* const list = pageTextClips->JamFileListTextClips;
    {
        // Blocked so that setting the indicator does not emit sortIndicatorChanged and sort the
        // model a second time; the braces end the block before the sort below.
        const QSignalBlocker quiet(list->header());
        list->header()->setSortIndicator(S.TextSortColumn, Qt::DescendingOrder);
    }
    textClips_->sort(S.TextSortColumn, Qt::DescendingOrder);
    // Unsaved edits keep their clip selected; the new clip is listed all the same.
    const QString edited = EditedTextClip();
    // Without edits the newest row, 0, is selected and scrolled to; with them the edited clip's
    // row is selected but the view does not move.
    const int selected = edited.isEmpty() ? 0 : textClips_->RowOfPath(edited);
    // Rules out a RowOfPath of -1 and an empty list, where row 0 does not exist.
    if (selected < textClips_->rowCount() && selected >= 0) {
        const QModelIndex row = textClips_->index(selected, 0);
        list->selectionModel()->setCurrentIndex(row, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        if (edited.isEmpty())
            list->scrollTo(row);
    }
    UpdateTextClipsPageCaption();
    SetTextListComplete();
}

void TformOrbek::JamFileListTextClipsChange()
{
    if (!S.TextListingDone)
        return;
    // The copy button is enabled only for exactly one selected clip.
    const bool one = SelectedTextClipCount() == 1;
    pageTextClips->btnCopy->setEnabled(one);
    ShowTextClipSource();
    emit pageTextClips->CurrentTextClipChanged(one ? SelectedTextClipPath() : QString());
}

void TformOrbek::ShowTextClipSource()
{
    const QModelIndexList selected = pageTextClips->JamFileListTextClips->selectionModel()->selectedRows();
    if (selected.size() != 1) {
        HTMLStatusText->clear();
        return;
    }
    // The selected row's program, document and address make the source line.
    const TextClipRow& row = textClips_->Row(selected.first().row());
    // Drawn once, on the first call, and kept for the rest of the run.
    static const QString linkPicture = LinkPicture();
    HTMLStatusText->setText(TextClipSourceLineOf(row.program, row.document, row.address, linkPicture).html);
}

void TformOrbek::HTMLStatusBarAnchorHover(const QString& link)
{
    // The address shows as a hint only while the mouse is over the link.
    HTMLStatusText->setToolTip(link);
    // An empty link means the mouse left it: a tooltip on show is hidden at once.
    if (link.isEmpty())
        QToolTip::hideText();
}

void TformOrbek::HTMLStatusBarAnchorClick(const QString& link)
{
    // Only web and mail addresses: the address comes from a stored clip.
    OpenLink(link);
}

void TformOrbek::CopyTextClipToClipboard(std::function<void()> copied)
{
    // Several or no selected clips copy nothing.
    if (SelectedTextClipCount() != 1)
        return;
    const QString path = SelectedTextClipPath();
    TextClipEditor* const editor = pageTextClips->textEditor;
    // A copy still being made of a big clip is replaced by this one.
    const int copy = ++textClipCopies_;
    const auto put = [this, copy, copied](const TextClipContentRead& read) {
        if (copy != textClipCopies_)
            return;
        // A failed read is rethrown inside reportErrors so that its message is shown; put is true
        // only when the clipboard was set.
        const bool put = platform::reportErrors([&] {
            if (read.failure)
                std::rethrow_exception(read.failure);
            PutTextClipOnClipboard(read.content);
        });
        // copied, which may minimize the window, runs only after a successful copy.
        if (put && copied)
            copied();
    };
    // The editor's document only for edits not yet saved: otherwise the file says the
    // same, and the editor may hold only the start of a clip that still loads, or
    // nothing of one that failed to load.
    if (editor->ShownTextClip() == path && editor->HoldsWholeClip() && editor->IsModified())
        MakeTextClipClipboardContentBeside(this, editor->ShowsSmallClip(), editor->ShownClipClipboardContent(), put);
    else
        ReadTextClipClipboardContentBeside(this, path, put);
}

void TformOrbek::PutTextClipOnClipboard(std::optional<platform::ClipboardContent> content)
{
    // Content that could not be made leaves the clipboard as it is.
    if (!content)
        return;
    PutOwnClipboardMarker(*content);
    PutOnClipboard(*content);
}

void TformOrbek::CopyTextClipCommand(const QObject* sender)
{
    const TJamFileList* const list = pageTextClips->JamFileListTextClips;
    // A command from a shortcut or menu does nothing while the list is hidden or disabled.
    if (!list->isVisible() || !list->isEnabled())
        return;
    // While a listing runs the selection does not yet match the editor.
    if (SelectedTextClipCount() != 1 || !S.TextListingDone)
        return;
    // A copy that failed leaves the window where it was, its message in front.
    const bool minimize =
        sender == pageTextClips->mTextClipCopyMinimize || (sender == pageTextClips->btnCopy && IsKeyDown(virtualKeyControl));
    CopyTextClipToClipboard(minimize ? std::function<void()>([this] { HideMainWindowIntoTray(); }) : nullptr);
}

void TformOrbek::pmTextClipsPopup(const QPoint& position)
{
    // The clip commands need exactly one selected clip; clearing needs at least one row.
    const bool one = SelectedTextClipCount() == 1;
    for (QAction* item : {pageTextClips->mTextClipCopy, pageTextClips->mTextClipCopyMinimize,
                          pageTextClips->mOpenInDefEditor, pageTextClips->mEditTextClipName,
                          pageTextClips->mDeleteSelTextClip})
        item->setEnabled(one);
    pageTextClips->mClearTextClips->setEnabled(textClips_->rowCount() > 0);
    // The position comes in viewport coordinates and is mapped to the screen for the popup.
    pageTextClips->pmTextClips->popup(pageTextClips->JamFileListTextClips->viewport()->mapToGlobal(position));
}

bool TformOrbek::JamFileListTextClipsKey(QKeyEvent* event)
{
    // Whether TextListKeys counts the key as one for the list; only such keys run commands.
    const bool own = textListKeys_.Takes(*event);
    if (event->type() == QEvent::KeyPress) {
        switch (TextListKeyDown(event->key(), event->modifiers())) {
        // Swallowed keys never reach the list.
        case TextListKey::Swallow:
            return true;
        // Opening acts on the press and only for the list's own key, but the press is kept from
        // the list either way.
        case TextListKey::OpenInDefaultEditor:
            if (own)
                Run(pageTextClips->OpenInDefaultTextEditor);
            return true;
        default:
            return false;
        }
    }
    // The other commands act on the key's release.
    if (!own)
        return false;
    switch (TextListKeyUp(event->key(), event->modifiers())) {
    case TextListKey::SaveClip:
        if (SelectedTextClipCount() == 1)
            pageTextClips->textEditor->mSaveTextClipClick();
        return true;
    case TextListKey::DeleteClip:
        DeleteSelectedTextClip();
        return true;
    case TextListKey::CopyAndMinimize:
        // Copying needs the finished listing, as in CopyTextClipCommand.
        if (SelectedTextClipCount() == 1 && S.TextListingDone)
            CopyTextClipToClipboard([this] { HideMainWindowIntoTray(); });
        return true;
    default:
        return false;
    }
}
