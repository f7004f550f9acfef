#pragma once

#include "clipboard-manager/sendtoitems.h"

#include <QDialog>
#include <QHash>

#include <functional>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QToolBox;
class TSizeGripThemed;

// The send-to configuration dialog: the targets of "SendTo.ini" in a list, and the
// fields of the Mail and File panels to create, change and delete them. Every change
// is written at once.
class TformSendTo : public QDialog {
    Q_OBJECT
public:
    TformSendTo(const QString& sendToFile, const QString& helpFile, QWidget* parent = nullptr);
    ~TformSendTo() override;

    void LoadSendToItems();

    // For tests and the menu: the panel that is open and its editors' values.
    int openPanel() const;
    void setOpenPanel(int panel);
    QString captionText() const;
    void setCaptionText(const QString& caption);
    SendToValues panelValues() const;
    void setPanelValues(const SendToValues& values);
    QListWidget* list() const { return ButtonListbox; }

    void ButtonListboxClick();
    void btnItemCreateClick();
    void btnItemModifyClick();
    void btnItemDeleteClick();
    void btnClearClick();
    void btnHelpClick();

private:
    void FormCreate();
    QWidget* CreatePanel(const SendToPanel& panel);
    SendToValues ValuesOf(int panel) const;
    void SetValuesOf(int panel, const SendToValues& values);
    void ConnectChange(QWidget* editor, const std::function<void()>& changed);
    void MarkModifiedValues(int panel);
    void SaveSendToItem(bool create);
    bool SendToItemSelected() const;
    void DeleteSendToItem();
    int SelectedIndex() const;
    void ShowHelpOf(QWidget* editor);

    QString sendToFile_;
    QString helpFile_;
    QStringList items_;
    QList<QLineEdit*> captionEditors_;
    QList<QList<QWidget*>> fieldEditors_;
    QList<SendToValues> shownValues_;  // each panel's values as last shown by the program
    QHash<QWidget*, QString> helpTexts_;

    QPushButton* btnClear = nullptr;
    QToolBox* InspectorBar = nullptr;
    QLabel* lblHelp = nullptr;
    QListWidget* ButtonListbox = nullptr;
    QPushButton* btnItemCreate = nullptr;
    QPushButton* btnItemModify = nullptr;
    QPushButton* btnItemDelete = nullptr;
    QPushButton* btnHelp = nullptr;
    QPushButton* btnClose = nullptr;
    TSizeGripThemed* SizeGrip = nullptr;
};
