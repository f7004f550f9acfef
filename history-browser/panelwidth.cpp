/*
 * Keeps a restored panel width pending and applies it to the parent splitter on every resize or
 * show until the panel really has that width. A move of the splitter handle drops the pending
 * width.
 */
#include "history-browser/panelwidth.h"

#include <QEvent>
#include <QSplitter>
#include <QWidget>

SplitterPanelWidth::SplitterPanelWidth(QWidget* panel)
    : QObject(panel), panel_(panel), splitter_(qobject_cast<QSplitter*>(panel->parentWidget()))
{
    if (!splitter_)
        return;
    splitter_->installEventFilter(this);
    // From then on the panel's own width is the one to save.
    connect(splitter_, &QSplitter::splitterMoved, this, [this] { restored_.reset(); });
}

void SplitterPanelWidth::Restore(int width)
{
    restored_ = width;
    Apply();
}

int SplitterPanelWidth::Width() const
{
    return restored_.value_or(panel_->width());
}

bool SplitterPanelWidth::eventFilter(QObject* watched, QEvent* event)
{
    if (restored_ && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
        Apply();
    return QObject::eventFilter(watched, event);
}

void SplitterPanelWidth::Apply()
{
    if (!restored_ || !splitter_)
        return;
    QList<int> sizes = splitter_->sizes();
    int total = 0;
    for (const int size : sizes)
        total += size;
    if (sizes.size() != 2 || total <= 0)
        return;
    const int index = splitter_->indexOf(panel_);
    // Example: sizes {300, 500}, panel first, restored 250 gives {250, 550}; the other panel gets
    // the rest, never below 0.
    sizes[index] = *restored_;
    sizes[1 - index] = qMax(0, total - *restored_);
    splitter_->setSizes(sizes);
    // The width stays pending while the splitter is hidden or clamps it, so the next resize or
    // show tries again.
    if (splitter_->isVisible() && panel_->width() == *restored_)
        restored_.reset();
}
