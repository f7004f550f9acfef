#pragma once

#include <QObject>
#include <QPoint>

#include <functional>

class QWidget;

// Moves a window with the mouse while a button stays down, from a press anywhere in
// it. The program moves the window itself, so it moves with or without a window
// manager.
class WindowMover : public QObject {
    Q_OBJECT
public:
    explicit WindowMover(QWidget* window);

    // Follows the mouse from now on until no button is down; `finished` runs then.
    void start(const QPoint& pressGlobalPosition, std::function<void()> finished);
    bool moving() const { return moving_; }
    // Ends the move as if the button had been released.
    void stop() { finish(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void finish();

    QWidget* window_;
    QPoint offset_;  // from the mouse to the window's top-left corner
    bool moving_ = false;
    std::function<void()> finished_;
};
