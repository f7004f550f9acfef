#include "platform/dialogs/dialogs.h"

#include "platform/app/terminating.h"
#include "platform/keyboard/keystrokes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMessageBox>
#include <QScopeGuard>
#include <QSet>
#include <QShortcut>

#include <exception>

namespace platform {

namespace {

QMessageBox::Icon iconOf(DialogKind kind)
{
    switch (kind) {
    case DialogKind::Information: return QMessageBox::Information;
    case DialogKind::Warning: return QMessageBox::Warning;
    case DialogKind::Error: return QMessageBox::Critical;
    case DialogKind::Confirmation: return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButton standardButtonOf(DialogButton button)
{
    switch (button) {
    case DialogButton::Ok: return QMessageBox::Ok;
    case DialogButton::Yes: return QMessageBox::Yes;
    case DialogButton::No: return QMessageBox::No;
    case DialogButton::Cancel: return QMessageBox::Cancel;
    case DialogButton::Abort: return QMessageBox::Abort;
    }
    return QMessageBox::NoButton;
}

// What Ctrl+C copies from a message: its caption, text and buttons between lines of
// dashes, as the system's message boxes give it.
QString copiedMessage(const QMessageBox& box)
{
    const QString rule = QStringLiteral("---------------------------\n");
    QStringList buttons;
    for (const QAbstractButton* button : box.buttons())
        buttons.append(button->text().remove(u'&'));
    return rule + box.windowTitle() + u'\n' + rule + box.text() + u'\n' + rule + buttons.join(QStringLiteral("   ")) +
           u'\n' + rule;
}

// Keeps from a message the repeats of the keys that were held down when it came: the
// Return whose action failed, held on, would answer the message at once. A new
// press of such a key answers it.
class RepeatsOfKeysHeldBefore : public QObject {
public:
    explicit RepeatsOfKeysHeldBefore(QWidget* message) : message_(message) { qApp->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress
            && event->type() != QEvent::KeyRelease)
            return false;
        // A key event goes to the focus first, then on to its parents: it counts once.
        const auto* widget = qobject_cast<QWidget*>(watched);
        QWidget* const focus = QApplication::focusWidget();
        if (!widget || widget->window() != message_ || widget != (focus ? focus : message_))
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (strokes_.tell(*key) != KeyStroke::RepeatOfKeyHeldBefore)
            return false;
        // A shortcut override taken here keeps the repeat from the message's shortcuts;
        // the press that follows it goes too.
        key->accept();
        return true;
    }

private:
    QWidget* message_;
    KeyStrokes strokes_;
};

class MessageBoxDialogs : public MessageDialogService {
public:
    DialogButton show(DialogKind kind, const QString& text, const DialogButtons& buttons,
                      const QString& caption) override
    {
        const DialogButton closeAnswer = buttons.isEmpty() ? DialogButton::Ok : buttons.last();
        // On the way out nobody may be there to answer, and the end must not wait.
        if (isTerminating()) {
            qWarning("%s", qUtf8Printable(text));
            return closeAnswer;
        }
        QMessageBox box(iconOf(kind), caption.isEmpty() ? dialogCaption(kind) : caption, text);
        // Captions and paths may hold "<": the text is never taken for markup.
        box.setTextFormat(Qt::PlainText);
        for (const DialogButton button : buttons)
            box.addButton(standardButtonOf(button));
        // The user can take what a message says elsewhere: a path, a reason.
        const QShortcut copy(QKeySequence::Copy, &box,
                             [&box] { QGuiApplication::clipboard()->setText(copiedMessage(box)); });
        // Modal for the whole program, above other windows and with the focus, so
        // that a message of a program hidden in the tray is seen and answered.
        box.setWindowModality(Qt::ApplicationModal);
        box.setWindowFlag(Qt::WindowStaysOnTopHint);
        const RepeatsOfKeysHeldBefore heldKeys(&box);
        box.show();
        box.raise();
        box.activateWindow();
        box.exec();
        const auto clicked = box.standardButton(box.clickedButton());
        for (const DialogButton button : buttons) {
            if (standardButtonOf(button) == clicked)
                return button;
        }
        return closeAnswer;
    }

    void beep() override { QApplication::beep(); }
};

MessageDialogService& realService()
{
    static MessageBoxDialogs messageBoxes;
    return messageBoxes;
}

MessageDialogService*& currentService()
{
    static MessageDialogService* current = &realService();
    return current;
}

}  // namespace

void setMessageDialogService(MessageDialogService* service)
{
    currentService() = service ? service : &realService();
}

QString dialogCaption(DialogKind kind)
{
    switch (kind) {
    case DialogKind::Information: return QStringLiteral("Information");
    case DialogKind::Warning: return QStringLiteral("Warning");
    case DialogKind::Error: return QStringLiteral("Error");
    case DialogKind::Confirmation: return QStringLiteral("Confirm");
    }
    return {};
}

DialogButton showMessage(DialogKind kind, const QString& text, const DialogButtons& buttons,
                         const QString& caption)
{
    return currentService()->show(kind, text, buttons, caption);
}

void showInformation(const QString& text)
{
    showMessage(DialogKind::Information, text, {DialogButton::Ok});
}

void showWarning(const QString& text)
{
    showMessage(DialogKind::Warning, text, {DialogButton::Ok});
}

void showError(const QString& text)
{
    showMessage(DialogKind::Error, text, {DialogButton::Ok});
}

void showErrorUnlessOpen(const QString& cause, const QString& text)
{
    // Messages are shown on the window's thread only.
    static QSet<QString> openCauses;
    if (openCauses.contains(cause)) {
        qWarning("%s", qUtf8Printable(text));
        return;
    }
    openCauses.insert(cause);
    const auto closed = qScopeGuard([&cause] { openCauses.remove(cause); });
    showError(text);
}

bool reportErrors(const std::function<void()>& action)
{
    try {
        action();
        return true;
    } catch (const std::exception& error) {
        showError(QString::fromUtf8(error.what()));
        return false;
    }
}

DialogButton askYesNo(const QString& text)
{
    return showMessage(DialogKind::Confirmation, text, {DialogButton::Yes, DialogButton::No});
}

DialogButton askYesNoCancel(const QString& text)
{
    return showMessage(DialogKind::Confirmation, text,
                       {DialogButton::Yes, DialogButton::No, DialogButton::Cancel});
}

DialogButton askYesNoAbort(const QString& text)
{
    return showMessage(DialogKind::Confirmation, text,
                       {DialogButton::Yes, DialogButton::No, DialogButton::Abort});
}

void beep()
{
    currentService()->beep();
}

ScriptedDialogs::ScriptedDialogs() { setMessageDialogService(this); }

ScriptedDialogs::~ScriptedDialogs() { setMessageDialogService(nullptr); }

DialogButton ScriptedDialogs::show(DialogKind kind, const QString& text, const DialogButtons& buttons,
                                   const QString& caption)
{
    shown.append({kind, text, buttons, caption.isEmpty() ? dialogCaption(kind) : caption});
    if (whileShown) {
        // A copy: what runs meanwhile may show more.
        const Shown current = shown.constLast();
        whileShown(current);
    }
    if (buttons.size() > 1 && !answers.isEmpty())
        return answers.takeFirst();
    return buttons.isEmpty() ? DialogButton::Ok : buttons.first();
}

}  // namespace platform
