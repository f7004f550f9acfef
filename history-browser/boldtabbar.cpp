/*
 * Draws a tab bar in which at most one tab's caption is bold, and installs that bar in the page
 * control. SetBoldTab stores the index and forces a new layout. tabSizeHint widens the bold tab by
 * the extra width of its bold text, and paintEvent draws the tabs with their fonts.
 */
#include "history-browser/boldtabbar.h"

#include <QStyleOptionTab>
#include <QStylePainter>

void TBoldTabBar::SetBoldTab(int index)
{
    if (index == boldTab_)
        return;
    boldTab_ = index;
    // A bold caption is wider: the tabs are laid out anew.
    setIconSize(iconSize());
    updateGeometry();
    update();
}

QSize TBoldTabBar::tabSizeHint(int index) const
{
    QSize size = QTabBar::tabSizeHint(index);
    if (index == boldTab_) {
        QFont bold = font();
        bold.setBold(true);
        // For example, if the bold caption is 64 px wide and the regular one is 58 px, the tab
        // grows by 6 px; a negative difference is clamped to 0.
        const int extra = QFontMetrics(bold).horizontalAdvance(tabText(index))
                          - fontMetrics().horizontalAdvance(tabText(index));
        size.rwidth() += qMax(0, extra);
    }
    return size;
}

void TBoldTabBar::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    const auto paintTab = [&](int index) {
        QStyleOptionTab option;
        initStyleOption(&option, index);
        painter.drawControl(QStyle::CE_TabBarTabShape, option);
        QFont font = this->font();
        font.setBold(index == boldTab_);
        painter.setFont(font);
        painter.drawControl(QStyle::CE_TabBarTabLabel, option);
    };
    // The current tab overlaps its neighbours, so it is drawn last.
    for (int index = 0; index < count(); ++index) {
        if (index != currentIndex())
            paintTab(index);
    }
    // currentIndex is -1 when the bar has no tabs.
    if (currentIndex() >= 0)
        paintTab(currentIndex());
}

TPageControl::TPageControl(QWidget* parent) : QTabWidget(parent), bar_(new TBoldTabBar)
{
    setTabBar(bar_);
}
