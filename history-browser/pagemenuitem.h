#pragma once

#include <QString>

class QAction;
class QMenu;

// An item of a page's pop-up menu: found by its name, and its hint shows both in the
// status bar and as its tool tip.
QAction* AddPageMenuItem(QMenu* menu, const char* name, const QString& caption, const QString& hint);
