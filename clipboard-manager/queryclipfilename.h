#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QToolButton;

// Asks for the name of the sub-folder into which a file-list clip is copied.
class TformClipFileName : public QDialog {
    Q_OBJECT
public:
    explicit TformClipFileName(QWidget* parent = nullptr);

    // Whether the text can name a folder inside the target folder: not empty, none
    // of " * / : < > ? \ |, and neither "." nor "..", which name no new folder.
    static bool IsValidFolderName(const QString& text);

    void setTargetDirectory(const QString& folder);
    QString folderName() const;
    void setFolderName(const QString& name);

    void btnOKClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void btnSelectSubFolderClick();

    QString targetDirectory_;
    QLabel* lblTargetDirectory = nullptr;
    QLineEdit* edtTargetFolder = nullptr;
    QToolButton* btnSelectSubFolder = nullptr;
};
