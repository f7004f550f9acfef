/*
 * Builds the caption dialog of a text clip and runs it for the one row selected in the text clip
 * list. EditTextClipCaption fills the read-only fields from that row and from the clip file's
 * source address, shows the dialog modally, and hands a changed caption to the editor as a step
 * that runs at once, or after a save of the same file has ended. The rewrite's result goes back to
 * the editor as the clip's stored header and file version. It reaches the list's caption cell only
 * when the file was written.
 */
#include "history-browser/textclipcaptioninputdialog.h"

#include "history-browser/jamfilelist.h"
#include "history-browser/textclipcontent.h"
#include "history-browser/textclipeditor.h"
#include "history-browser/textclipsave.h"
#include "history-browser/textclipspage.h"

#include "common/clipfiletext.h"
#include "common/clipfiles.h"
#include "common/vostrelcommon.h"
#include "platform/dialogs/dialogs.h"

#include <QApplication>
#include <QFileInfo>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>

namespace {

constexpr int DialogHeight = 318;
constexpr int DialogMinimumWidth = 550;
// Fills the base of the read-only fields only, so the one editable field stands apart.
const QColor Cream(255, 251, 240);

// Columns of the text clip list the dialog shows.
enum Column { CaptionColumn, DocumentColumn, SizeColumn, ProgramColumn, ModifiedColumn };

}  // namespace

TformTextClipCaptionInputDialog::TformTextClipCaptionInputDialog(QWidget* owner)
    : QDialog(owner, Qt::Tool | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("formTextClipCaptionInputDialog"));
    setWindowTitle(QStringLiteral("Vostrel - Edit TextClip Caption"));
    // Only the height is fixed; the width can grow from DialogMinimumWidth.
    setFixedHeight(DialogHeight);
    setMinimumWidth(DialogMinimumWidth);
    auto* form = new QFormLayout;
    form->setRowWrapPolicy(QFormLayout::WrapAllRows);
    // With WrapAllRows each label stands above its edit, and as its buddy the label's & letter
    // moves the focus into that edit.
    const auto field = [&](const char* name, const QString& label, bool editable) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QLatin1String(name));
        edit->setReadOnly(!editable);
        if (!editable) {
            QPalette palette = edit->palette();
            palette.setColor(QPalette::Base, Cream);
            edit->setPalette(palette);
        }
        auto* caption = new QLabel(label, this);
        caption->setBuddy(edit);
        form->addRow(caption, edit);
        return edit;
    };
    edtCaption = field("edtCaption", QStringLiteral("&Enter a custom Caption for the selected Text Clip:"), true);
    edtDocument = field("edtDocument", QStringLiteral("Source &Document (from source window title-bar):"), false);
    edtURL = field("edtURL", QStringLiteral("Source &URL (if copied from an internet browser):"), false);
    edtProgram = field("edtProgram", QStringLiteral("Source &Program:"), false);
    auto* sizes = new QHBoxLayout;
    // Size and Modified are form rows too; the horizontal row below holds only the four statistics
    // labels and the two buttons.
    edtSize = field("edtSize", QStringLiteral("Clip &Size:"), false);
    edtModified = field("edtModified", QStringLiteral("Clip &Modified:"), false);
    lblParaCount = new QLabel(this);
    lblWordCount = new QLabel(this);
    lblLineCount = new QLabel(this);
    lblCharCount = new QLabel(this);
    for (QLabel* label : {lblParaCount, lblWordCount, lblLineCount, lblCharCount})
        sizes->addWidget(label);
    btnOK = new QPushButton(QStringLiteral("&OK"), this);
    btnOK->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    sizes->addStretch();
    sizes->addWidget(btnOK);
    sizes->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(sizes);
    // Keeps OK disabled while the caption holds nothing but blanks and control characters; the
    // setText calls when the dialog is filled fire this too.
    connect(edtCaption, &QLineEdit::textChanged, this, &TformTextClipCaptionInputDialog::edtCaptionChange);
    connect(btnOK, &QPushButton::clicked, this, &TformTextClipCaptionInputDialog::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TformTextClipCaptionInputDialog::edtCaptionChange()
{
    btnOK->setEnabled(!ClipFileText::TrimBlanksAndControls(edtCaption->text()).isEmpty());
}

void TformTextClipCaptionInputDialog::btnOKClick()
{
    if (ClipFileText::TrimBlanksAndControls(edtCaption->text()).isEmpty()) {
        platform::showInformation(QStringLiteral("The Caption must not be empty!"));
        return;
    }
    accept();
}

void TextClipsPage::EditTextClipCaption()
{
    QItemSelectionModel* selection = JamFileListTextClips->selectionModel();
    QAbstractItemModel* model = JamFileListTextClips->model();
    // None or several selected rows leave the dialog unshown.
    if (!selection || !model || selection->selectedRows().size() != 1)
        return;
    const int row = selection->selectedRows().constFirst().row();
    const auto value = [&](int column) { return model->index(row, column).data().toString(); };
    // The file path, not the row, names the clip once the dialog has closed.
    const QString path = model->index(row, CaptionColumn).data(TJamFileList::PathRole).toString();
    // Made once, owned by the window and reused, so every field is filled anew on each call.
    if (!formTextClipCaptionInputDialog)
        formTextClipCaptionInputDialog = new TformTextClipCaptionInputDialog(window());
    TformTextClipCaptionInputDialog& dialog = *formTextClipCaptionInputDialog;
    // The four counts come from the editor's text, not from the clip file.
    const TextEditorLogic::StatisticsTexts statistics = textEditor->Statistics();
    dialog.lblLineCount->setText(statistics.lines);
    dialog.lblWordCount->setText(statistics.words);
    dialog.lblCharCount->setText(statistics.characters);
    dialog.lblParaCount->setText(statistics.paragraphs);
    const QString old = value(CaptionColumn);
    dialog.edtCaption->setText(old);
    dialog.edtDocument->setText(value(DocumentColumn));
    QString address;
    try {
        address = ClipFiles::ReadTextClipSource(path).address.trimmed();
    } catch (const VostrelCommon::FileIoError&) {
        // A clip that can no longer be read shows no address; a new caption's
        // rewrite says why it cannot be read.
    }
    // The unknown-address placeholder shows as an empty field.
    dialog.edtURL->setText(address == ClipFiles::UnknownAddress ? QString() : address);
    dialog.edtProgram->setText(value(ProgramColumn));
    dialog.edtSize->setText(value(SizeColumn));
    dialog.edtModified->setText(value(ModifiedColumn));
    // Centres the dialog on the window: a window centred at (800,450) and a 600×318 dialog, whose
    // rect centre is (299,158), put the dialog's corner at (501,292).
    dialog.move(window()->geometry().center() - dialog.rect().center());
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The comparison is on the one-line, trimmed form, so a caption changed only by blanks at its
    // ends counts as unchanged and nothing is rewritten.
    const QString caption = TextClipContent::OneLineCaption(dialog.edtCaption->text());
    if (caption.isEmpty() || caption == old)
        return;
    // Clips that arrived or went while the dialog was open moved the rows: the new
    // caption belongs to the clip's file, wherever its row stands now.
    const int clipRow = JamFileListTextClips->rowOfPath(path);
    // The clip has left the list meanwhile: nothing is written.
    if (clipRow < 0)
        return;
    selection->setCurrentIndex(model->index(clipRow, CaptionColumn),
                               QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // A save of the clip running now would put its old caption back, or the rewrite
    // its old text: the rewrite waits for the save and reads what it wrote.
    textEditor->AfterSaveOf(path, [page = QPointer<TextClipsPage>(this), path, caption] {
        // The file may have gone while a save ran first.
        if (!QFileInfo::exists(path))
            return;
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        std::optional<TextClipSave::RewrittenCaption> file;
        // The rewrite's error is reported here; file stays empty then, and the editor keeps its
        // header and version.
        const bool rewritten = platform::reportErrors([&] { file = TextClipSave::RewriteCaption(path, caption); });
        QGuiApplication::restoreOverrideCursor();
        if (page && file)
            page->textEditor->TakeRewrittenCaption(path, *file);
        // The list shows what the file holds: a caption that was not written is not shown.
        const int row = page && rewritten ? page->JamFileListTextClips->rowOfPath(path) : -1;
        // The row is looked up again, since the rewrite ran after the list could have changed.
        if (row >= 0)
            page->JamFileListTextClips->model()->setData(page->JamFileListTextClips->model()->index(row, CaptionColumn),
                                                         caption);
    });
}
