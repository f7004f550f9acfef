#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <algorithm>

// The longest pause of the event loop since start(), seen by a timer that fires as
// often as it can: how long the window would have kept a user waiting.
class StallMeter {
public:
    StallMeter()
    {
        timer_.setInterval(0);
        QObject::connect(&timer_, &QTimer::timeout, [this] { longest_ = std::max(longest_, since_.restart()); });
    }
    void start()
    {
        longest_ = 0;
        since_.start();
        timer_.start();
    }
    qint64 longest() const { return std::max(longest_, since_.elapsed()); }
    qint64 stop()
    {
        timer_.stop();
        return longest();
    }

private:
    QTimer timer_;
    QElapsedTimer since_;
    qint64 longest_ = 0;
};
