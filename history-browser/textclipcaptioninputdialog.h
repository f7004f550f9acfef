#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// The caption dialog of a text clip: its source information and four statistics of
// its text, and the one editable field, the caption.
class TformTextClipCaptionInputDialog : public QDialog {
    Q_OBJECT
public:
    explicit TformTextClipCaptionInputDialog(QWidget* owner);

    QLineEdit* edtCaption;
    QLineEdit* edtDocument;
    QLineEdit* edtURL;
    QLineEdit* edtProgram;
    QLineEdit* edtSize;
    QLineEdit* edtModified;
    QLabel* lblParaCount;
    QLabel* lblWordCount;
    QLabel* lblLineCount;
    QLabel* lblCharCount;
    QPushButton* btnOK;
    QPushButton* btnCancel;

private:
    void edtCaptionChange();
    void btnOKClick();
};
