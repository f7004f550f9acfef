#pragma once

#include <QWidget>

// The clipboard manager's main window.
class TformMain : public QWidget {
    Q_OBJECT
public:
    explicit TformMain(QWidget* parent = nullptr);
};
