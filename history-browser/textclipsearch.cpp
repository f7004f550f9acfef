/*
 * Drives the search inside text clips from the search box and its two buttons. A search gathers
 * the path, caption and document of every list row, then hands them with a start row and the term
 * to a ClipSearch::Searcher, whose finished signal brings a path back to ShowResult. ShowResult
 * finds that path's row again, scrolls it toward the middle, shows the clip in the editor with the
 * term, and selects the row. The button states carry the search's progress: Search is on only for
 * a new non-empty text, and Find next is on only after a hit that is not the last row.
 */
#include "history-browser/textclipsearch.h"

#include "history-browser/jamfilelist.h"
#include "history-browser/textclipeditor.h"

#include "platform/dialogs/dialogs.h"

#include <QItemSelectionModel>
#include <QLineEdit>
#include <QToolButton>

namespace {

// Columns of the text clip list that the search reads.
constexpr int CaptionColumn = 0;
constexpr int DocumentColumn = 1;

}  // namespace

TextClipSearch::TextClipSearch(TJamFileList& list, QLineEdit& searchBox, QToolButton& searchButton,
                               QToolButton& findNextButton, TextClipEditor& editor, QObject* parent)
    : QObject(parent),
      list_(list),
      edtSearchInClips_(searchBox),
      btnSearchInsideTextClips_(searchButton),
      btnContinueSearchInsideTextClips_(findNextButton),
      editor_(editor)
{
    edtSearchInClips_.setPlaceholderText(QStringLiteral("Search Inside Text Clips (Ctrl+F)"));
    btnSearchInsideTextClips_.setObjectName(QStringLiteral("btnSearchInsideTextClips"));
    btnSearchInsideTextClips_.setText(QStringLiteral("Search"));
    btnContinueSearchInsideTextClips_.setObjectName(QStringLiteral("btnContinueSearchInsideTextClips"));
    btnContinueSearchInsideTextClips_.setText(QStringLiteral("Find next"));
    btnSearchInsideTextClips_.setEnabled(false);
    btnContinueSearchInsideTextClips_.setEnabled(false);
    connect(&edtSearchInClips_, &QLineEdit::textChanged, this, &TextClipSearch::edtSearchInClipsChange);
    // Return in the box and the Search button both start a fresh search from the selected row.
    connect(&edtSearchInClips_, &QLineEdit::returnPressed, this, [this] { SearchInsideTextClips(false); });
    connect(&btnSearchInsideTextClips_, &QToolButton::clicked, this, [this] { SearchInsideTextClips(false); });
    connect(&btnContinueSearchInsideTextClips_, &QToolButton::clicked, this, &TextClipSearch::FindNextInsideTextClips);
    // Results come back only through the searcher's finished signal, as a clip path.
    connect(&searcher_, &ClipSearch::Searcher::finished, this, &TextClipSearch::ShowResult);
}

void TextClipSearch::edtSearchInClipsChange()
{
    // A changed term always starts a new search from the selected row.
    btnSearchInsideTextClips_.setEnabled(!edtSearchInClips_.text().isEmpty());
    // Find next stays off until the new term has found something.
    btnContinueSearchInsideTextClips_.setEnabled(false);
}

void TextClipSearch::CancelSearch()
{
    searcher_.cancel();
}

void TextClipSearch::ResetSearch()
{
    // The search is cancelled before the box is emptied, and both buttons are then set off
    // directly.
    CancelSearch();
    edtSearchInClips_.clear();
    btnSearchInsideTextClips_.setEnabled(false);
    btnContinueSearchInsideTextClips_.setEnabled(false);
}

// A snapshot of every row in the list's current order: the path from the caption cell's PathRole,
// the caption text, and the document column text. Without a model the list is empty.
QList<ClipSearch::Row> TextClipSearch::Rows() const
{
    QList<ClipSearch::Row> rows;
    const QAbstractItemModel* model = list_.model();
    if (!model)
        return rows;
    rows.reserve(model->rowCount());
    for (int row = 0; row < model->rowCount(); ++row) {
        const QModelIndex caption = model->index(row, CaptionColumn);
        rows.append({caption.data(TJamFileList::PathRole).toString(), caption.data().toString(),
                     model->index(row, DocumentColumn).data().toString()});
    }
    return rows;
}

int TextClipSearch::SelectedRow() const
{
    const QModelIndexList selected = list_.selectionModel() ? list_.selectionModel()->selectedRows() : QModelIndexList();
    // -1 when nothing is selected; with single selection the first selected row is the only one.
    return selected.isEmpty() ? -1 : selected.constFirst().row();
}

void TextClipSearch::SearchInsideTextClips(bool next)
{
    // The box's text becomes term_ through SearchTerm; when the result is empty, no search starts.
    term_ = ClipSearch::SearchTerm(edtSearchInClips_.text());
    if (term_.isEmpty())
        return;
    // A new search starts at the selected row and Find next at the row after it; without a
    // selection, -1 becomes row 0 (row 1 for next).
    const int start = std::max(0, SelectedRow()) + (next ? 1 : 0);
    searcher_.start(Rows(), start, term_);
}

void TextClipSearch::FindNextInsideTextClips()
{
    const QAbstractItemModel* model = list_.model();
    const int selected = SelectedRow();
    // Find next runs only when a row follows the selection and the button is on; for example, with
    // 10 rows and row 9 selected, 9 < 9 fails.
    if (model && selected < model->rowCount() - 1 && btnContinueSearchInsideTextClips_.isEnabled())
        SearchInsideTextClips(true);
}

void TextClipSearch::ShowResult(const QString& resultPath)
{
    // The clip's row now: the list may have been sorted or changed meanwhile. A clip
    // deleted meanwhile is no result.
    const int resultIndex = list_.rowOfPath(resultPath);
    if (resultIndex < 0) {
        btnContinueSearchInsideTextClips_.setEnabled(false);
        platform::beep();
        emit searchFinished(-1);
        return;
    }
    const QAbstractItemModel* model = list_.model();
    const int rows = model->rowCount();
    // sizeHintForRow returns -1 without a model, or may be 0, so max with 1 keeps the division
    // below valid.
    const int rowHeight = std::max(1, list_.sizeHintForRow(0));
    const int visibleRows = list_.viewport()->height() / rowHeight;
    // The result comes to stand about in the middle of the list.
    list_.scrollTo(model->index(std::min(resultIndex + visibleRows / 2, rows - 1), 0));
    // The editor takes the term first: a big clip is read on a worker, which finds the
    // term's first occurrence too. The selection change then finds the clip on show.
    editor_.ShowTextClip(resultPath, term_);
    const QModelIndex result = model->index(resultIndex, CaptionColumn);
    // ClearAndSelect with Rows replaces any earlier selection with the whole result row, which is
    // where the next Find next starts.
    list_.selectionModel()->setCurrentIndex(result, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // Find next stays off at the last row, since no row follows it.
    btnContinueSearchInsideTextClips_.setEnabled(resultIndex != rows - 1);
    btnSearchInsideTextClips_.setEnabled(false);
    emit searchFinished(resultIndex);
}
