/*
 * Drags a window by filtering the whole application's mouse events. start records the offset from
 * the press to the window's top-left corner and installs the filter. Each move with a button down
 * moves the window. The first move or release with no button down removes the filter and runs the
 * finished callback once.
 */
#include "clipboard-manager/windowmover.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

WindowMover::WindowMover(QWidget* window) : QObject(window), window_(window) {}

void WindowMover::start(const QPoint& pressGlobalPosition, std::function<void()> finished)
{
    finished_ = std::move(finished);
    // If the button was released before start ran, the move ends at once, so the callback still
    // runs.
    if (QApplication::mouseButtons() == Qt::NoButton) {
        finish();
        return;
    }
    offset_ = window_->pos() - pressGlobalPosition;
    if (!moving_) {
        moving_ = true;
        qApp->installEventFilter(this);
    }
}

bool WindowMover::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseMove) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->buttons() == Qt::NoButton) {
            finish();
            return false;
        }
        window_->move(mouse->globalPosition().toPoint() + offset_);
        // Returning true keeps the move from reaching the widgets under the cursor while the
        // window is dragged.
        return true;
    }
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->buttons() == Qt::NoButton)
        finish();
    return QObject::eventFilter(watched, event);
}

void WindowMover::finish()
{
    if (moving_) {
        moving_ = false;
        qApp->removeEventFilter(this);
    }
    // The callback is cleared before it runs, so a later stop, or a finish reached from the
    // callback itself, does not run it a second time.
    if (auto finished = std::exchange(finished_, nullptr))
        finished();
}
