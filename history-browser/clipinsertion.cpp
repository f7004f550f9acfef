/*
 * Runs one insertion at a time on the event loop. Start checks the target and asks it to come
 * forward if needed, and frontPoll_ looks at the foreground window until it matches or FrontWaitMs
 * has passed. Insert then either types the clip in record batches, one batch per nextTypingStep_
 * tick, or writes it to the clipboard and sends the shortcut once pasteDelay_ fires. The paths
 * shown end in Finish, which clears running_ before it emits Finished.
 */
#include "history-browser/clipinsertion.h"

#include "common/sihworker.h"
#include "history-browser/textclipcopy.h"
#include "history-browser/textclippopup.h"
#include "platform/dialogs/dialogs.h"

// Only wires the timers and starts none of them; frontPoll_ repeats, while pasteDelay_ and
// nextTypingStep_ fire once each time they are started.
ClipInsertion::ClipInsertion(Desktop desktop, ClipboardWriter writeClipboard, QObject* parent)
    : QObject(parent), desktop_(std::move(desktop)), writeClipboard_(std::move(writeClipboard))
{
    frontPoll_.setInterval(FrontPollMs);
    connect(&frontPoll_, &QTimer::timeout, this, &ClipInsertion::LookForTarget);
    pasteDelay_.setSingleShot(true);
    // A coarse timer may fire a few milliseconds early.
    pasteDelay_.setTimerType(Qt::PreciseTimer);
    pasteDelay_.setInterval(PasteDelayMs);
    connect(&pasteDelay_, &QTimer::timeout, this, &ClipInsertion::Paste);
    nextTypingStep_.setSingleShot(true);
    // With an interval of 0, the next batch goes out once the event loop has handled what is
    // pending, not inside the current call.
    nextTypingStep_.setInterval(0);
    connect(&nextTypingStep_, &QTimer::timeout, this, [this] {
        // The user may have gone to another window meanwhile: the rest of the clip
        // would land there.
        if (!TargetInFront()) {
            typingSteps_.clear();
            Finish(Outcome::NotInFront);
            return;
        }
        TypeStep();
    });
}

// Returns true for every accepted request, even one that ends at once; in that case Finished has
// already been emitted before Start returns.
bool ClipInsertion::Start(const Request& request)
{
    if (running_)
        return false;
    // Set before any Finish below, so the paths that end at once clear it again.
    running_ = true;
    request_ = request;
    // A target of 0 ends as NotInFront without asking the desktop anything.
    if (request_.target == 0) {
        Finish(Outcome::NotInFront);
        return true;
    }
    // Asking a window that is in front already could move the focus from the
    // control inside it that has it to the window itself.
    if (TargetInFront()) {
        Insert();
        return true;
    }
    if (!desktop_.askWindowToFront(request_.target)) {
        Finish(Outcome::NotInFront);
        return true;
    }
    // With FrontWaitMs 1000 and FrontPollMs 5, the foreground is looked at about 200 times before
    // the wait gives up.
    frontWait_.start();
    frontPoll_.start();
    return true;
}

bool ClipInsertion::TargetInFront() const
{
    return desktop_.foregroundWindow() == request_.target;
}

void ClipInsertion::LookForTarget()
{
    if (TargetInFront()) {
        frontPoll_.stop();
        Insert();
    } else if (frontWait_.elapsed() >= FrontWaitMs) {
        frontPoll_.stop();
        Finish(Outcome::NotInFront);
    }
}

void ClipInsertion::Insert()
{
    if (request_.keystrokes)
        TypeClip();
    else
        PutClipOnClipboard();
}

// reportErrors shows any error the read throws; read then stays false, which tells a failed read
// apart from an empty clip.
void ClipInsertion::TypeClip()
{
    QStringList lines;
    bool read = false;
    platform::reportErrors([&] {
        lines = TextClipPopup::TypedLines(request_.path);
        read = true;
    });
    if (!read) {
        Finish(Outcome::Failed);
        return;
    }
    if (request_.singleLine)
        lines = TextClipPopup::AsOneLine(lines);
    // A clip that needs about 2500 records goes out in about three steps.
    typingSteps_ = TextClipPopup::KeystrokeSteps(lines, TypingStepRecords);
    if (typingSteps_.isEmpty()) {
        Finish(Outcome::NothingToInsert);
        return;
    }
    TypeStep();
}

// The first batch is sent from TypeClip directly; later batches come from nextTypingStep_ after
// its foreground check.
void ClipInsertion::TypeStep()
{
    GlobalInputHelper.append(typingSteps_.takeFirst());
    GlobalInputHelper.Flush();
    if (typingSteps_.isEmpty())
        Finish(Outcome::Inserted);
    else
        nextTypingStep_.start();
}

void ClipInsertion::PutClipOnClipboard()
{
    // The callback runs later. A read failure is rethrown inside reportErrors, so it is shown the
    // same way as a clipboard error.
    ReadTextClipClipboardContentBeside(this, request_.path, [this](const TextClipContentRead& read) {
        bool written = false;
        platform::reportErrors([&] {
            if (read.failure)
                std::rethrow_exception(read.failure);
            if (read.content)
                writeClipboard_(*read.content);
            written = true;
        });
        // A false written means the read or the clipboard write threw; no content means an empty
        // clip, and the clipboard is left untouched.
        if (!written)
            Finish(Outcome::Failed);
        else if (!read.content)
            Finish(Outcome::NothingToInsert);
        else
            pasteDelay_.start();
    });
}

void ClipInsertion::Paste()
{
    // The user may have gone to another window meanwhile: Ctrl+V there would paste
    // into the wrong place.
    if (!TargetInFront()) {
        Finish(Outcome::NotInFront);
        return;
    }
    // The shortcut goes to whichever window has the keyboard, so the check just above must come
    // right before it.
    SendShortCut(2, u'v');
    Finish(Outcome::Inserted);
}

void ClipInsertion::Finish(Outcome outcome)
{
    // Cleared before the signal, so a slot connected to Finished may call Start again.
    running_ = false;
    emit Finished(outcome);
}
