/*
 * Watches a folder through inotify and collects the names of non-hidden files that are moved in or
 * closed after writing. Whenever the event loop finds the non-blocking descriptor readable,
 * readEvents drains it into appeared_. forget drains pending events and clears the list, so a
 * later wait sees only newer files. wait runs a nested loop until a name arrives or a single-shot
 * timer ends it.
 */
#include "bench/clipboard-manager/newfilewatch.h"

#include <QEventLoop>
#include <QFile>
#include <QTimer>

#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>

NewFileWatch::NewFileWatch(const QString& folder)
    : descriptor_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
{
    // If inotify_init1 fails, watch_ stays -1, so watching() is false and wait returns nothing.
    if (descriptor_ < 0)
        return;
    watch_ = inotify_add_watch(descriptor_, QFile::encodeName(folder).constData(), IN_MOVED_TO | IN_CLOSE_WRITE);
    notifier_ = std::make_unique<QSocketNotifier>(descriptor_, QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { readEvents(); });
}

NewFileWatch::~NewFileWatch()
{
    // The notifier goes before the descriptor is closed, so it never watches a closed descriptor.
    notifier_.reset();
    if (descriptor_ >= 0)
        ::close(descriptor_);
}

void NewFileWatch::readEvents()
{
    alignas(inotify_event) char buffer[16384];
    for (;;) {
        const ssize_t count = ::read(descriptor_, buffer, sizeof buffer);
        // On a non-blocking descriptor, read fails once the queue is empty, which ends the loop.
        if (count <= 0)
            return;
        for (ssize_t at = 0; at < count;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            if (event->len > 0) {
                const QString name = QFile::decodeName(event->name);
                if (!name.startsWith(u'.'))
                    appeared_.append(name);
            }
            // Each record is a fixed header followed by len bytes of padded name.
            at += ssize_t(sizeof(inotify_event) + event->len);
        }
    }
}

void NewFileWatch::forget()
{
    if (watching())
        readEvents();
    appeared_.clear();
}

std::optional<QString> NewFileWatch::wait(int timeoutMs)
{
    if (!watching())
        return std::nullopt;
    if (appeared_.isEmpty()) {
        QEventLoop loop;
        QTimer deadline;
        deadline.setSingleShot(true);
        QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
        // This is connected after the constructor's handler, so readEvents has already filled
        // appeared_ when the check runs.
        const auto connection = QObject::connect(notifier_.get(), &QSocketNotifier::activated, &loop, [&] {
            if (!appeared_.isEmpty())
                loop.quit();
        });
        deadline.start(timeoutMs);
        loop.exec();
        QObject::disconnect(connection);
    }
    if (appeared_.isEmpty())
        return std::nullopt;
    return appeared_.takeFirst();
}

void serveFor(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}
