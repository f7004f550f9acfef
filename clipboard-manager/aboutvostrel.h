#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// The About box: the program's version, the maker's links, and, when it is created
// at start, the scheduled online version check.
class TformAbout : public QDialog {
    Q_OBJECT
public:
    TformAbout(bool versionCheckDue, QWidget* parent = nullptr);

    const QString& ownVersion() const { return OwnVersion; }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate(bool versionCheckDue);
    QPushButton* GlassButton(const char* name, const QString& caption);
    void SetInnerBorder(QPushButton* button, const QColor& colour);
    static void OpenURL(const QString& address);

    QString OwnVersion;
    QLabel* lblVersion = nullptr;
    QPushButton* agbGoToWebsite = nullptr;
    QPushButton* agbSendEmail = nullptr;
    QPushButton* agbCheckUpdate = nullptr;
    QPushButton* agbDonate = nullptr;
    QPushButton* agbExit = nullptr;
    QPushButton* agbDonateDummy = nullptr;
    QPushButton* agbExitDummy = nullptr;
};
