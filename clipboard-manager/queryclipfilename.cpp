/*
 * Builds in code a dialog for the name of a sub-folder: the caller sets the target directory and a
 * proposed name, runs exec, and after acceptance reads folderName. OK accepts only once the
 * trimmed name passes IsValidFolderName, and the browse button fills the line edit with the last
 * part of a picked folder.
 */
#include "clipboard-manager/queryclipfilename.h"

#include "platform/dialogs/dialogs.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

TformClipFileName::TformClipFileName(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("formClipFileName"));
    setWindowTitle(QStringLiteral("Vostrel - Edit Target Folder"));
    resize(413, 186);
    setMinimumWidth(429);
    // Only the width can change; the height stays at 186.
    setFixedHeight(186);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("The file(s) will be saved in this directory:"), this));
    lblTargetDirectory = new QLabel(this);
    lblTargetDirectory->setObjectName(QStringLiteral("lblTargetDirectory"));
    layout->addWidget(lblTargetDirectory);
    layout->addWidget(new QLabel(QStringLiteral("inside this sub-directory:"), this));
    auto* row = new QHBoxLayout;
    edtTargetFolder = new QLineEdit(this);
    edtTargetFolder->setObjectName(QStringLiteral("edtTargetFolder"));
    btnSelectSubFolder = new QToolButton(this);
    btnSelectSubFolder->setObjectName(QStringLiteral("btnSelectSubFolder"));
    btnSelectSubFolder->setText(QStringLiteral("..."));
    row->addWidget(edtTargetFolder);
    row->addWidget(btnSelectSubFolder);
    layout->addLayout(row);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QStringLiteral("&OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("btnOK"));
    ok->setDefault(true);
    buttons->addButton(QStringLiteral("&Cancel"), QDialogButtonBox::RejectRole)->setObjectName(QStringLiteral("btnCancel"));
    layout->addWidget(buttons);
    // OK goes through btnOKClick rather than the box's accepted signal, so an invalid name never
    // closes the dialog; Cancel rejects directly.
    connect(ok, &QPushButton::clicked, this, &TformClipFileName::btnOKClick);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(btnSelectSubFolder, &QToolButton::clicked, this, &TformClipFileName::btnSelectSubFolderClick);
}

bool TformClipFileName::IsValidFolderName(const QString& text)
{
    static const QString forbidden = QStringLiteral("\"*/:<>?\\|");
    if (text.isEmpty() || text == QLatin1String(".") || text == QLatin1String(".."))
        return false;
    // Any one forbidden character rejects the name, so "a:b" fails while "a b" passes.
    return std::none_of(text.begin(), text.end(), [](QChar c) { return forbidden.contains(c); });
}

void TformClipFileName::setTargetDirectory(const QString& folder)
{
    // Kept for the browse dialog, which starts in this folder.
    targetDirectory_ = folder;
    // The label shows the path elided in its middle to the dialog width less 30 pixels, never
    // under 100, while the tooltip keeps it whole.
    lblTargetDirectory->setText(
        lblTargetDirectory->fontMetrics().elidedText(folder, Qt::ElideMiddle, qMax(100, width() - 30)));
    lblTargetDirectory->setToolTip(folder);
}

QString TformClipFileName::folderName() const
{
    return edtTargetFolder->text();
}

void TformClipFileName::setFolderName(const QString& name)
{
    edtTargetFolder->setText(name);
}

void TformClipFileName::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Each showing puts the caret in the name field.
    edtTargetFolder->setFocus();
}

void TformClipFileName::btnOKClick()
{
    // The trimmed text is written back, so folderName returns the same text that was checked.
    edtTargetFolder->setText(edtTargetFolder->text().trimmed());
    if (!IsValidFolderName(edtTargetFolder->text())) {
        // The dialog stays open for another try.
        platform::showInformation(QStringLiteral("Make sure the folder name is valid!"));
        return;
    }
    accept();
}

void TformClipFileName::btnSelectSubFolderClick()
{
    const QString folder = QFileDialog::getExistingDirectory(this, QString(), targetDirectory_);
    if (!folder.isEmpty())
        edtTargetFolder->setText(QFileInfo(folder).fileName());
}
