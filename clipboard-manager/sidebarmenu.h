#pragma once

#include <QMenu>

// A pop-up menu whose first level carries a coloured side bar with a caption
// written upwards along its left edge.
class SideBarMenu : public QMenu {
    Q_OBJECT
public:
    SideBarMenu(const QString& caption, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString caption_;
};
