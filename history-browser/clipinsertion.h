#pragma once

#include "platform/clipboard/clipboard.h"
#include "platform/keyboard/keyboardinput.h"
#include "platform/x11/windows.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <functional>

// Inserts a text clip into the window that was in front when the pop-up menu was
// asked for: the window is asked to come forward, and only once it is in front the
// clip is typed, or put on the clipboard and pasted with Ctrl+V a moment later. The
// waits run on the event loop, and a long clip is typed in steps.
class ClipInsertion : public QObject {
    Q_OBJECT
public:
    // The desktop's windows, as the insertion sees them.
    struct Desktop {
        std::function<platform::WindowId()> foregroundWindow;
        // False when the window is not there to come forward.
        std::function<bool(platform::WindowId)> askWindowToFront;
    };
    // Puts the content on the clipboard with our marker; throws
    // platform::ClipboardAccessError when the clipboard cannot be opened.
    using ClipboardWriter = std::function<void(platform::ClipboardContent)>;

    struct Request {
        platform::WindowId target = 0;
        QString path;  // the clip file
        bool keystrokes = false;
        bool singleLine = false;
    };

    enum class Outcome {
        Inserted,
        // The window has gone or did not come to the front: nothing is sent.
        NotInFront,
        // The clip has nothing to insert.
        NothingToInsert,
        // The clip or the clipboard could not be had; the error was shown.
        Failed,
    };
    Q_ENUM(Outcome)

    // How long the window may take to come forward, and how often it is looked at.
    static constexpr int FrontWaitMs = 1000;
    static constexpr int FrontPollMs = 5;
    // The time the target gets to see the new clipboard content before Ctrl+V.
    static constexpr int PasteDelayMs = 100;
    // A long clip is typed in steps of about this many keyboard records, with the
    // event loop running in between.
    static constexpr int TypingStepRecords = 1000;

    ClipInsertion(Desktop desktop, ClipboardWriter writeClipboard, QObject* parent = nullptr);

    // Starts an insertion; false, and nothing done, while another one runs.
    bool Start(const Request& request);
    bool Running() const { return running_; }

    const Desktop& GetDesktop() const { return desktop_; }
    // Tests put a desktop of their own in place.
    void SetDesktop(Desktop desktop) { desktop_ = std::move(desktop); }

signals:
    void Finished(ClipInsertion::Outcome outcome);

private:
    bool TargetInFront() const;
    void LookForTarget();
    void Insert();
    void TypeClip();
    void TypeStep();
    void PutClipOnClipboard();
    void Paste();
    void Finish(Outcome outcome);

    Desktop desktop_;
    ClipboardWriter writeClipboard_;
    Request request_;
    bool running_ = false;
    QElapsedTimer frontWait_;
    QTimer frontPoll_;
    QTimer pasteDelay_;
    QList<QList<platform::InputRecord>> typingSteps_;
    QTimer nextTypingStep_;
};
