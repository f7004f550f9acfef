#pragma once

#include <QPushButton>
#include <QWidget>

class QLabel;

// A button of the About page that changes its look while the mouse is over it.
class AboutButton : public QPushButton {
    Q_OBJECT
public:
    using QPushButton::QPushButton;

signals:
    void MouseEnter();
    void MouseLeave();

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
};

// The page "About": the product name, its version and the maker's links.
class AboutPage : public QWidget {
    Q_OBJECT
public:
    explicit AboutPage(QWidget* parent = nullptr);

    // Shows "VERSION: " and the program's version.
    void SetProgramVersion(const QString& version);

    QLabel* lblVersion = nullptr;
    AboutButton* agbGoToWebsite = nullptr;
    AboutButton* agbSendEmail = nullptr;
    AboutButton* agbCheckUpdate = nullptr;
    AboutButton* agbDonate = nullptr;
    AboutButton* agbExit = nullptr;

private:
    void agbGoToWebsiteClick();
    void agbSendEmailClick();
    void agbCheckUpdateClick();
    void agbDonateClick();
    void agbExitClick();

    QString ProgramVersion;
};
