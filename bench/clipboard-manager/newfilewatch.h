#pragma once

#include <QSocketNotifier>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

// Tells when a file appears whole in a folder (moved in, or written and closed),
// through inotify, while the event loop runs: a benchmark that serves the
// clipboard can wait for the clip file without spending the processor on polls.
// Hidden files (clips still being written) do not count.
class NewFileWatch {
public:
    explicit NewFileWatch(const QString& folder);  // the folder must exist
    ~NewFileWatch();
    NewFileWatch(const NewFileWatch&) = delete;
    NewFileWatch& operator=(const NewFileWatch&) = delete;

    bool watching() const { return watch_ >= 0; }
    // Forgets the files that appeared so far.
    void forget();
    // Runs the event loop until a file appears or the time is up; its name.
    std::optional<QString> wait(int timeoutMs);

private:
    void readEvents();

    int descriptor_ = -1;
    int watch_ = -1;
    std::unique_ptr<QSocketNotifier> notifier_;
    QStringList appeared_;
};

// Runs the event loop for a while, asleep between events.
void serveFor(int milliseconds);
