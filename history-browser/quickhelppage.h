#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

// The page "QuickHelp": the keys and mouse actions of each clip list, and a button
// that opens the help file.
class QuickHelpPage : public QWidget {
    Q_OBJECT
public:
    explicit QuickHelpPage(QWidget* parent = nullptr);

    QLabel* lblAllClipsHelp = nullptr;
    QLabel* lblTextClipsHelp = nullptr;
    QLabel* lblImageClicksHelp = nullptr;
    QLabel* lblFileClipsHelp = nullptr;
    QPushButton* btnShowHelp = nullptr;  // bound to the window's "Show Help Content"
};
