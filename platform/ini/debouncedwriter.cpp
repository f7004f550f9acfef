#include "platform/ini/debouncedwriter.h"

namespace platform {

DebouncedWriter::DebouncedWriter(std::function<void()> write, std::chrono::milliseconds delay, QObject* parent)
    : QObject(parent), write_(std::move(write))
{
    timer_.setSingleShot(true);
    timer_.setInterval(delay);
    connect(&timer_, &QTimer::timeout, this, [this] { write_(); });
}

void DebouncedWriter::changed()
{
    // A later change rides along with the write already due.
    if (!timer_.isActive())
        timer_.start();
}

void DebouncedWriter::writeNow()
{
    timer_.stop();
    write_();
}

}  // namespace platform
