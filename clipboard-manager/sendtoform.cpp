/*
 * Builds and drives the send-to configuration dialog: one toolbox page per entry of SendToPanels,
 * each with a caption editor and one editor per field, beside a list of the sections read from the
 * send-to file. Selecting a list entry reads that section and fills the page its type names. The
 * create and save buttons hand the open page's caption and values to SaveSendToItem, and delete
 * erases the selected section; each write is followed by a reload of the list. captionEditors_,
 * fieldEditors_ and shownValues_ are all indexed by panel, and fieldEditors_[panel][i] belongs to
 * field i, so values always travel as lists in field order. Editors whose values differ from those
 * last set by the program show in bold, and the focused editor's help text appears below the
 * pages.
 */
#include "clipboard-manager/sendtoform.h"

#include "clipboard-manager/icons.h"
#include "widgets/sizegripthemed.h"
#include "common/helpfile.h"
#include "platform/dialogs/dialogs.h"
#include "platform/ini/inifile.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QToolBox>
#include <QVBoxLayout>

namespace {

constexpr int mailPanel = 0;
constexpr int filePanel = 1;

}  // namespace

TformSendTo::TformSendTo(const QString& sendToFile, const QString& helpFile, QWidget* parent)
    : QDialog(parent), sendToFile_(sendToFile), helpFile_(helpFile)
{
    setObjectName(QStringLiteral("formSendTo"));
    setWindowTitle(QStringLiteral("Vostrel Send-To Configuration"));
    resize(495, 364);
    setMinimumSize(511, 400);

    auto* layout = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    btnClear = new QPushButton(QStringLiteral("Clear"), this);
    btnClear->setObjectName(QStringLiteral("btnClear"));
    InspectorBar = new QToolBox(this);
    InspectorBar->setObjectName(QStringLiteral("InspectorBar"));
    // Pages are added in SendToPanels order, so a toolbox index is a panel index wherever
    // openPanel() picks a panel's definition, caption editor or field editors.
    const QList<SendToPanel>& panels = SendToPanels();
    for (int index = 0; index < panels.size(); ++index)
        InspectorBar->addItem(CreatePanel(panels[index]), Icons::sendToIcon(index), panels[index].caption);
    // The File page is the one open when the dialog first shows.
    InspectorBar->setCurrentIndex(filePanel);
    lblHelp = new QLabel(this);
    lblHelp->setObjectName(QStringLiteral("lblHelp"));
    lblHelp->setWordWrap(true);
    lblHelp->setFixedHeight(60);
    lblHelp->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    left->addWidget(btnClear);
    left->addWidget(InspectorBar, 1);
    left->addWidget(lblHelp);
    auto* leftSide = new QWidget(this);
    leftSide->setLayout(left);
    leftSide->setFixedWidth(300);

    auto* right = new QVBoxLayout;
    right->addWidget(new QLabel(QStringLiteral("Send-To Targets"), this));
    ButtonListbox = new QListWidget(this);
    ButtonListbox->setObjectName(QStringLiteral("ButtonListbox"));
    ButtonListbox->setStyleSheet(QStringLiteral("QListWidget::item { height: 24px; }"));
    right->addWidget(ButtonListbox, 1);
    // Each list button is stacked below the list in call order; autoDefault is off so that none of
    // them becomes the default button that Enter presses.
    const auto button = [&](const char* name, const QString& caption) {
        auto* pushButton = new QPushButton(caption, this);
        pushButton->setObjectName(QString::fromLatin1(name));
        pushButton->setAutoDefault(false);
        right->addWidget(pushButton);
        return pushButton;
    };
    btnItemCreate = button("btnItemCreate", QStringLiteral("Create new Send-To Item"));
    btnItemModify = button("btnItemModify", QStringLiteral("Save selected Send-To Item"));
    btnItemDelete = button("btnItemDelete", QStringLiteral("Delete selected Send-To Item"));
    btnHelp = button("btnHelp", QStringLiteral("Help"));
    btnClose = button("btnClose", QStringLiteral("Close"));
    // Saving and deleting need a selected entry; ButtonListboxClick enables them once one is
    // selected.
    btnItemModify->setEnabled(false);
    btnItemDelete->setEnabled(false);
    layout->addWidget(leftSide);
    layout->addLayout(right, 1);
    SizeGrip = new TSizeGripThemed(this);

    // Selection changes made in code, such as clearSelection in btnClearClick, also run
    // ButtonListboxClick.
    connect(ButtonListbox, &QListWidget::itemSelectionChanged, this, &TformSendTo::ButtonListboxClick);
    connect(btnItemCreate, &QPushButton::clicked, this, &TformSendTo::btnItemCreateClick);
    connect(btnItemModify, &QPushButton::clicked, this, &TformSendTo::btnItemModifyClick);
    connect(btnItemDelete, &QPushButton::clicked, this, &TformSendTo::btnItemDeleteClick);
    connect(btnClear, &QPushButton::clicked, this, &TformSendTo::btnClearClick);
    connect(btnHelp, &QPushButton::clicked, this, &TformSendTo::btnHelpClick);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
    // Focus changes anywhere in the application update the help label. ShowHelpOf ignores widgets
    // without a help text, so the label keeps its last text when a button gets focus. The
    // destructor disconnects this again.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { ShowHelpOf(now); });
    // Only the pages are filled here, with their initial values; the list of targets is filled by
    // LoadSendToItems.
    FormCreate();
}

TformSendTo::~TformSendTo()
{
    // The base class deletes the controls after this object's members went, and the
    // focus moves on as they go: the help text must not be looked up then.
    disconnect(qApp, nullptr, this, nullptr);
}

// Appends exactly one entry to captionEditors_ and fieldEditors_, so it must run once per panel in
// SendToPanels order for those lists to line up with the page indexes.
QWidget* TformSendTo::CreatePanel(const SendToPanel& panel)
{
    auto* page = new QWidget(this);
    page->setObjectName(panel.caption);
    auto* form = new QFormLayout(page);
    auto* caption = new QLineEdit(page);
    caption->setObjectName(panel.caption + QStringLiteral("Caption"));
    form->addRow(panel.captionField, caption);
    captionEditors_.append(caption);
    helpTexts_.insert(caption, CaptionHelp);
    QList<QWidget*> editors;
    for (const SendToField& field : panel.fields) {
        QWidget* editor = nullptr;
        // ValuesOf and SetValuesOf cast editors back by the same kind, so each kind must map to
        // the same widget class in all three places.
        switch (field.kind) {
        case SendToFieldKind::Text:
        case SendToFieldKind::Password: {
            auto* line = new QLineEdit(page);
            if (field.kind == SendToFieldKind::Password)
                line->setEchoMode(QLineEdit::Password);
            editor = line;
            break;
        }
        case SendToFieldKind::Choice:
        case SendToFieldKind::Boolean: {
            auto* choice = new QComboBox(page);
            // Booleans get True at index 0 and False at index 1; ValuesOf and SetValuesOf map
            // index 0 to "1".
            choice->addItems(field.kind == SendToFieldKind::Boolean ? QStringList{QStringLiteral("True"), QStringLiteral("False")}
                                                                    : field.choices);
            editor = choice;
            break;
        }
        case SendToFieldKind::Number: {
            auto* number = new QSpinBox(page);
            // The spin box clamps values outside this range, e.g. -5 read from the file shows as
            // 0.
            number->setRange(0, 1000000);
            editor = number;
            break;
        }
        }
        editor->setObjectName(panel.caption + u'.' + field.key);
        // fieldEditors_.size() is captured before this page's list is appended below, so it equals
        // this panel's index: the File page's editors capture 1. The caption editor gets no such
        // connection and never turns bold.
        ConnectChange(editor, [this, panelIndex = fieldEditors_.size()] { MarkModifiedValues(int(panelIndex)); });
        helpTexts_.insert(editor, field.help);
        editors.append(editor);
        form->addRow(field.key, editor);
        // Hidden fields keep a working editor, so their values are still read, compared and
        // written like shown ones.
        if (!field.shown) {
            form->labelForField(editor)->hide();
            editor->hide();
        }
    }
    fieldEditors_.append(editors);
    return page;
}

void TformSendTo::FormCreate()
{
    // autoFillBackground makes the help label paint its Window colour, here white.
    QPalette white = lblHelp->palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::Base, Qt::white);
    lblHelp->setPalette(white);
    lblHelp->setAutoFillBackground(true);
    // SetValuesOf grows shownValues_ one panel at a time, which MarkModifiedValues relies on while
    // a panel's first fill raises change signals.
    for (int panel = 0; panel < SendToPanels().size(); ++panel)
        SetValuesOf(panel, InitialValues(SendToPanels()[panel]));
}

// Choices read as their shown text, which is empty when nothing is selected; Booleans read by
// index, so True gives "1".
SendToValues TformSendTo::ValuesOf(int panel) const
{
    SendToValues values;
    const QList<SendToField>& fields = SendToPanels()[panel].fields;
    for (int i = 0; i < fields.size(); ++i) {
        QWidget* editor = fieldEditors_[panel][i];
        switch (fields[i].kind) {
        case SendToFieldKind::Text:
        case SendToFieldKind::Password:
            values.append(static_cast<QLineEdit*>(editor)->text());
            break;
        case SendToFieldKind::Choice:
            values.append(static_cast<QComboBox*>(editor)->currentText());
            break;
        case SendToFieldKind::Boolean:
            values.append(static_cast<QComboBox*>(editor)->currentIndex() == 0 ? QStringLiteral("1") : QStringLiteral("0"));
            break;
        case SendToFieldKind::Number:
            values.append(QString::number(static_cast<QSpinBox*>(editor)->value()));
            break;
        }
    }
    return values;
}

// An editor of any other class gets no connection and so never turns bold.
void TformSendTo::ConnectChange(QWidget* editor, const std::function<void()>& changed)
{
    if (auto* line = qobject_cast<QLineEdit*>(editor))
        connect(line, &QLineEdit::textChanged, this, changed);
    else if (auto* choice = qobject_cast<QComboBox*>(editor))
        connect(choice, &QComboBox::currentIndexChanged, this, changed);
    else if (auto* number = qobject_cast<QSpinBox*>(editor))
        connect(number, &QSpinBox::valueChanged, this, changed);
}

// Panels at or beyond shownValues_.size() have no baseline yet and are skipped, since their
// editors raise change signals while SetValuesOf fills them for the first time.
void TformSendTo::MarkModifiedValues(int panel)
{
    if (panel >= shownValues_.size())
        return;
    const SendToValues values = ValuesOf(panel);
    for (int i = 0; i < values.size(); ++i) {
        QWidget* editor = fieldEditors_[panel][i];
        QFont font = editor->font();
        font.setBold(values[i] != shownValues_[panel].value(i));
        editor->setFont(font);
    }
}

// A missing entry reads as empty text. Choices not in the list select nothing because findText
// gives -1, Booleans are True only for "1", and non-numeric numbers become 0.
void TformSendTo::SetValuesOf(int panel, const SendToValues& values)
{
    const QList<SendToField>& fields = SendToPanels()[panel].fields;
    for (int i = 0; i < fields.size(); ++i) {
        QWidget* editor = fieldEditors_[panel][i];
        const QString value = values.value(i);
        switch (fields[i].kind) {
        case SendToFieldKind::Text:
        case SendToFieldKind::Password:
            static_cast<QLineEdit*>(editor)->setText(value);
            break;
        case SendToFieldKind::Choice:
            static_cast<QComboBox*>(editor)->setCurrentIndex(static_cast<QComboBox*>(editor)->findText(value));
            break;
        case SendToFieldKind::Boolean:
            static_cast<QComboBox*>(editor)->setCurrentIndex(value == QLatin1String("1") ? 0 : 1);
            break;
        case SendToFieldKind::Number:
            static_cast<QSpinBox*>(editor)->setValue(value.toInt());
            break;
        }
    }
    // Values the user changes from here on show in bold.
    while (shownValues_.size() <= panel)
        shownValues_.append(SendToValues());
    // The baseline is read back from the editors rather than taken from values, so it holds what
    // they show: "abc" for a number is stored as "0". Comparing against the raw input would bold
    // such a field at once.
    shownValues_[panel] = ValuesOf(panel);
    // Clears the bold that the change signals above set while the previous baseline was still in
    // place.
    MarkModifiedValues(panel);
}

int TformSendTo::openPanel() const
{
    return InspectorBar->currentIndex();
}

void TformSendTo::setOpenPanel(int panel)
{
    InspectorBar->setCurrentIndex(panel);
}

// Each panel has its own caption editor, so the caption belongs to the open page.
QString TformSendTo::captionText() const
{
    return captionEditors_[openPanel()]->text();
}

void TformSendTo::setCaptionText(const QString& caption)
{
    captionEditors_[openPanel()]->setText(caption);
}

SendToValues TformSendTo::panelValues() const
{
    return ValuesOf(openPanel());
}

void TformSendTo::setPanelValues(const SendToValues& values)
{
    SetValuesOf(openPanel(), values);
}

void TformSendTo::ShowHelpOf(QWidget* editor)
{
    if (editor && helpTexts_.contains(editor))
        lblHelp->setText(helpTexts_.value(editor));
}

// The signal blocker keeps clear() from running ButtonListboxClick. Nothing is selected after the
// reload, so saving and deleting are disabled here by hand.
void TformSendTo::LoadSendToItems()
{
    items_ = ::LoadSendToItems(sendToFile_);
    const QSignalBlocker quiet(ButtonListbox);
    ButtonListbox->clear();
    ButtonListbox->addItems(items_);
    btnItemModify->setEnabled(false);
    btnItemDelete->setEnabled(false);
}

// The row indexes items_, since LoadSendToItems fills both from the same list.
int TformSendTo::SelectedIndex() const
{
    const QList<QListWidgetItem*> selected = ButtonListbox->selectedItems();
    return selected.isEmpty() ? -1 : ButtonListbox->row(selected.first());
}

void TformSendTo::ButtonListboxClick()
{
    const int selected = SelectedIndex();
    btnItemModify->setEnabled(selected >= 0);
    btnItemDelete->setEnabled(selected >= 0);
    if (selected < 0 || items_.isEmpty())
        return;
    const QString section = items_[selected].trimmed();
    const SendToItem item = ReadSendToItem(sendToFile_, section, openPanel());
    // A section without a SendToType leaves the editors as they are.
    if (item.panel < 0)
        return;
    // The page is switched first because the caption and values setters act on whichever page is
    // open; in the other order they would fill the previously open page. SetValuesOf makes the
    // read values the baseline, so nothing shows bold after a selection.
    setOpenPanel(item.panel);
    setCaptionText(section);
    setPanelValues(item.values);
}

// On a refusal, the message is shown and the list and editors stay as they are. A successful write
// reloads the list, which also clears the selection.
void TformSendTo::SaveSendToItem(bool create)
{
    const QString problem = ::SaveSendToItem(sendToFile_, SendToPanels()[openPanel()], captionText(), panelValues(),
                                             create, items_, SelectedIndex());
    if (!problem.isEmpty()) {
        platform::showInformation(problem);
        return;
    }
    LoadSendToItems();
}

// The buttons that call this are disabled when nothing is selected, but the click methods are
// public and can be called directly.
bool TformSendTo::SendToItemSelected() const
{
    if (SelectedIndex() >= 0)
        return true;
    platform::showInformation(QStringLiteral("You must select a Send-To Item in the list above."));
    return false;
}

void TformSendTo::btnItemCreateClick()
{
    SaveSendToItem(true);
}

void TformSendTo::btnItemModifyClick()
{
    if (SendToItemSelected())
        SaveSendToItem(false);
}

void TformSendTo::btnItemDeleteClick()
{
    if (SendToItemSelected())
        DeleteSendToItem();
}

// Any answer but Yes returns without touching the file. The section is erased under its name as
// read from the file in items_, not under a trimmed form.
void TformSendTo::DeleteSendToItem()
{
    if (platform::showMessage(platform::DialogKind::Confirmation,
                              QStringLiteral("Are you really sure to delete the selected Send-To Item?"),
                              {platform::DialogButton::Yes, platform::DialogButton::Abort})
        != platform::DialogButton::Yes)
        return;
    platform::IniFile(sendToFile_, platform::WriteFailures::Told).eraseSection(items_[SelectedIndex()]);
    LoadSendToItems();
}

// clearSelection runs ButtonListboxClick, which disables saving and deleting. Only the open page
// is cleared, and because SetValuesOf takes the cleared values as the new baseline, nothing is
// bold afterwards.
void TformSendTo::btnClearClick()
{
    ButtonListbox->clearSelection();
    setCaptionText(QString());
    setPanelValues(ClearedValues(SendToPanels()[openPanel()]));
}

void TformSendTo::btnHelpClick()
{
    // The desktop's viewer opens the help file at its start; it takes no topic.
    OpenHelpFile(helpFile_);
}
