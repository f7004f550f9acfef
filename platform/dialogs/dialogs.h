#pragma once

#include <QList>
#include <QString>

#include <functional>

namespace platform {

enum class DialogKind { Information, Warning, Error, Confirmation };
enum class DialogButton { Ok, Yes, No, Cancel, Abort };
using DialogButtons = QList<DialogButton>;

// Every message and question the programs show goes through one service, so that
// tests can read what would have been shown and answer the questions themselves.
class MessageDialogService {
public:
    virtual ~MessageDialogService() = default;
    // Shows a modal message with the given buttons and returns the one chosen;
    // closing the dialog without a choice answers with its last button. The caption
    // is the kind's own unless one is given.
    virtual DialogButton show(DialogKind kind, const QString& text, const DialogButtons& buttons,
                              const QString& caption) = 0;
    // The system's short warning sound: something asked for was refused or not found.
    virtual void beep() = 0;
};

// Replaces the service (nullptr restores the real dialogs); the caller keeps ownership.
void setMessageDialogService(MessageDialogService* service);

DialogButton showMessage(DialogKind kind, const QString& text, const DialogButtons& buttons,
                         const QString& caption = {});
void showInformation(const QString& text);
void showWarning(const QString& text);
void showError(const QString& text);
DialogButton askYesNo(const QString& text);
DialogButton askYesNoCancel(const QString& text);
DialogButton askYesNoAbort(const QString& text);
void beep();

// Shows an error unless a message of the same cause is open: an error that comes
// again and again while nobody has answered (a full disk under a stream of clips)
// then goes to the log instead of stacking one modal message on another.
void showErrorUnlessOpen(const QString& cause, const QString& text);

// Runs the action; an error it raises is shown as the application's error message
// and the program goes on, as the application's default error handler does. False
// when it raised one.
bool reportErrors(const std::function<void()>& action);

// The caption the system gives a message of the kind.
QString dialogCaption(DialogKind kind);

// A service for tests: records every message and answers each question (a dialog
// with more than one button) from a script, or with its first button when the
// script has run out.
class ScriptedDialogs : public MessageDialogService {
public:
    struct Shown {
        DialogKind kind;
        QString text;
        DialogButtons buttons;
        QString caption;
    };

    ScriptedDialogs();
    ~ScriptedDialogs() override;

    DialogButton show(DialogKind kind, const QString& text, const DialogButtons& buttons,
                      const QString& caption) override;
    void beep() override { ++beeps; }

    QList<Shown> shown;
    int beeps = 0;
    QList<DialogButton> answers;
    // Runs while a message is shown, as the events do that a real modal message
    // lets through.
    std::function<void(const Shown&)> whileShown;
};

}  // namespace platform
