#include "richtext/documentdisposal.h"

#include "platform/app/terminating.h"
#include "platform/memory/heaptrim.h"

#include <QTextDocument>

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

namespace richtext {
namespace {

struct GivenUp {
    std::unique_ptr<QTextDocument> document;
    Document model;
    // Big enough that the memory it leaves is worth handing back to the system.
    bool big = false;
};

class DisposalThread {
public:
    static DisposalThread& instance()
    {
        static DisposalThread disposals;
        return disposals;
    }

    ~DisposalThread() { end(); }

    void add(std::unique_ptr<GivenUp> givenUp)
    {
        std::lock_guard lock(mutex_);
        if (ended_ || platform::isTerminating()) {
            static_cast<void>(givenUp.release());  // the program is ending: the system takes it back
            return;
        }
        waiting_.push_back(std::move(givenUp));
        if (!thread_.joinable())
            thread_ = std::thread([this] { run(); });
        changed_.notify_all();
    }

    void end()
    {
        {
            std::lock_guard lock(mutex_);
            ended_ = true;
            for (auto& givenUp : waiting_)
                static_cast<void>(givenUp.release());
            waiting_.clear();
            changed_.notify_all();
        }
        if (thread_.joinable())
            thread_.join();
    }

    void waitUntilIdle()
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return waiting_.empty() && !freeing_; });
    }

private:
    bool nothingWaits()
    {
        std::lock_guard lock(mutex_);
        return waiting_.empty();
    }

    void run()
    {
        std::unique_lock lock(mutex_);
        for (;;) {
            changed_.wait(lock, [this] { return ended_ || !waiting_.empty(); });
            if (waiting_.empty())
                return;
            std::unique_ptr<GivenUp> next = std::move(waiting_.front());
            waiting_.pop_front();
            if (platform::isTerminating()) {
                static_cast<void>(next.release());
                continue;
            }
            freeing_ = true;
            trimDue_ = trimDue_ || next->big;
            lock.unlock();
            next.reset();
            // A big document that left the editor gives its memory back once nothing
            // more waits to be freed: browsing big clips holds only the one on show.
            if (nothingWaits() && std::exchange(trimDue_, false))
                platform::trimHeap();
            lock.lock();
            freeing_ = false;
            changed_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::unique_ptr<GivenUp>> waiting_;
    bool freeing_ = false;
    bool trimDue_ = false;  // only the disposal thread touches it
    bool ended_ = false;
    std::thread thread_;
};

constexpr qsizetype bigCharacters = 64 * 1024;

// Whether the items hold more than bigCharacters, counted no further than that.
bool isBig(const ItemList& items)
{
    qsizetype characters = 0;
    for (const Item& item : items) {
        const TextItem* text = item.text();
        characters += text ? text->text.size() + 1 : 1;
        if (characters > bigCharacters)
            return true;
    }
    return false;
}

}  // namespace

void disposeOfDocument(QTextDocument* document, Document model)
{
    const bool big = (document && document->characterCount() > bigCharacters) || isBig(model.items);
    if (document) {
        document->setParent(nullptr);
        // An object of no thread may be deleted on any.
        document->moveToThread(nullptr);
    }
    DisposalThread::instance().add(std::make_unique<GivenUp>(GivenUp{std::unique_ptr<QTextDocument>(document),
                                                                     std::move(model), big}));
}

DisposalsEndBeforeTheApplication::~DisposalsEndBeforeTheApplication()
{
    DisposalThread::instance().end();
}

void waitForDisposals()
{
    DisposalThread::instance().waitUntilIdle();
}

}  // namespace richtext
