#include "widgets/screencursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace ScreenCursor {

Qt::CursorShape Get()
{
    const QCursor* cursor = QGuiApplication::overrideCursor();
    return cursor ? cursor->shape() : Qt::ArrowCursor;
}

void Set(Qt::CursorShape shape)
{
    if (Get() == shape)
        return;
    // Qt keeps a stack of application cursors; this one cursor is the whole stack.
    while (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
    if (shape != Qt::ArrowCursor)
        QGuiApplication::setOverrideCursor(shape);
}

}  // namespace ScreenCursor
