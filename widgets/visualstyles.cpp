/*
 * Tells whether a widget's style is anything but the classic "windows" style.
 */
#include "widgets/visualstyles.h"

#include <QStyle>
#include <QWidget>

bool UsesVisualStyles(const QWidget& control)
{
    // The match ignores case, so "Windows" counts as classic.
    return control.style()->name().compare(QStringLiteral("windows"), Qt::CaseInsensitive) != 0;
}
