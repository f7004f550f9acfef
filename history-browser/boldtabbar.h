#pragma once

#include <QTabBar>
#include <QTabWidget>

// A tab bar that shows at most one tab's caption in bold.
class TBoldTabBar : public QTabBar {
    Q_OBJECT
public:
    using QTabBar::QTabBar;

    // -1: no tab bold.
    void SetBoldTab(int index);
    int BoldTab() const { return boldTab_; }

protected:
    QSize tabSizeHint(int index) const override;
    void paintEvent(QPaintEvent* event) override;

private:
    int boldTab_ = -1;
};

// The page control: tabbed pages over a bold-capable tab bar.
class TPageControl : public QTabWidget {
    Q_OBJECT
public:
    explicit TPageControl(QWidget* parent = nullptr);

    TBoldTabBar* BoldTabBar() const { return bar_; }

private:
    TBoldTabBar* bar_;
};
