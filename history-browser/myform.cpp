#include "history-browser/myform.h"

#include <QCoreApplication>
#include <QEvent>

namespace {

// The notice the form posts to itself; it stays behind every event queued before.
const QEvent::Type WM_AFTERSHOW = QEvent::Type(QEvent::User + 1000);

}  // namespace

void TMyForm::setVisible(bool visible)
{
    const bool changes = visible != isVisible();
    QWidget::setVisible(visible);
    if (changes)
        QCoreApplication::postEvent(this, new QEvent(WM_AFTERSHOW));
}

bool TMyForm::event(QEvent* event)
{
    if (event->type() == WM_AFTERSHOW) {
        emit OnAfterShow(this);
        return true;
    }
    return QWidget::event(event);
}
