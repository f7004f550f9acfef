#include "platform/clipboard/selectionread.h"

#include "platform/clipboard/clipboardformats.h"

#include <algorithm>

namespace platform {

namespace {

const QString targetsTarget = QStringLiteral("TARGETS");

}  // namespace

SelectionRead::SelectionRead(SelectionPort& port, Limits limits, ReadPlan::Depth depth, ReadPlan::Secrets secrets)
    : port_(port), limits_(limits), depth_(depth), secrets_(secrets)
{
}

void SelectionRead::start(bool hasOwner, qint64 now)
{
    transfer_.hasOwner = hasOwner;
    if (!hasOwner) {
        finish();
        return;
    }
    ask(targetsTarget, now);
}

void SelectionRead::ask(const QString& target, qint64 now)
{
    awaited_ = target;
    deadline_ = now + limits_.answerTimeoutMs;
    askedAt_ = now;
    askedAgain_ = 0;
    port_.convert(awaited_);
}

void SelectionRead::selectionNotified(bool refused, qint64 now)
{
    if (finished_ || awaited_.isEmpty() || incremental_)
        return;
    if (refused) {
        received({}, now);
        return;
    }
    const std::optional<PropertyValue> value = port_.takeProperty();
    if (!value) {
        received({}, now);
        return;
    }
    if (value->type == "INCR") {
        // The owner sends the data in parts, each when the last one was taken.
        incremental_ = true;
        incoming_.clear();
        deadline_ = now + limits_.answerTimeoutMs;
        return;
    }
    received(value->data, now);
}

void SelectionRead::propertyChanged(qint64 now)
{
    if (finished_ || !incremental_)
        return;
    const std::optional<PropertyValue> part = port_.takeProperty();
    if (!part)
        return;
    if (part->data.isEmpty()) {
        incremental_ = false;
        received(std::exchange(incoming_, {}), now);
        return;
    }
    if (incoming_.size() + part->data.size() > limits_.maximumTargetSize) {
        fail();
        return;
    }
    incoming_.append(part->data);
    deadline_ = now + limits_.answerTimeoutMs;
}

void SelectionRead::checkDeadline(qint64 now)
{
    if (finished_)
        return;
    if (now >= deadline_) {
        if (awaited_ == QLatin1String(secretHintTarget)) {
            incremental_ = false;
            incoming_.clear();
            received({}, now);
        } else {
            fail();
        }
        return;
    }
    if (awaitingAnswer() && askedAgain_ < limits_.timesAskedAgain && now >= askedAt_ + limits_.askAgainAfterMs) {
        ++askedAgain_;
        askedAt_ = now;
        port_.convert(awaited_);
    }
}

qint64 SelectionRead::nextCheck() const
{
    if (awaitingAnswer() && askedAgain_ < limits_.timesAskedAgain)
        return std::min(deadline_, askedAt_ + limits_.askAgainAfterMs);
    return deadline_;
}

void SelectionRead::received(const QByteArray& data, qint64 now)
{
    if (data.size() > limits_.maximumTargetSize) {
        fail();
        return;
    }
    if (awaited_ == targetsTarget && !plan_) {
        transfer_.offered = port_.atomNames(data);
        plan_.emplace(transfer_.offered, depth_, secrets_);
    } else {
        transfer_.fetched.insert(awaited_, data);
    }
    requestNext(now);
}

void SelectionRead::requestNext(qint64 now)
{
    const std::optional<QString> next = plan_->next(transfer_.fetched);
    if (!next) {
        finish();
        return;
    }
    ask(*next, now);
}

void SelectionRead::fail()
{
    transfer_.failed = true;
    finish();
}

void SelectionRead::finish()
{
    finished_ = true;
    awaited_.clear();
    incremental_ = false;
    incoming_.clear();
}

ClipboardTransfer SelectionRead::transfer() const
{
    ClipboardTransfer result = transfer_;
    result.requests = port_.requestCount();
    return result;
}

}  // namespace platform
