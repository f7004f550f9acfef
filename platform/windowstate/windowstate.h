#pragma once

#include <QMargins>
#include <QRect>
#include <QString>

class QWidget;

namespace platform {

// Keeps a window's rectangle in a section of a settings file (keys "Left", "Top",
// "Width", "Height", "State"): read when the window is first shown, written when it
// goes away. A restored rectangle is fitted into the screen's work area.
class WindowStateKeeper {
public:
    WindowStateKeeper(QWidget* window, QString settingsFile, QString section);

    // Applies the stored rectangle; false when the section holds none. Minimized
    // and maximized states are restored only when `ignoreState` is off.
    bool restore(bool ignoreState = true);
    void save() const;

private:
    QWidget* window_;
    QString settingsFile_;
    QString section_;
};

// The rectangle moved (and where needed shrunk) so that it lies inside the area,
// together with the window frame around it.
QRect fittedInto(const QRect& window, const QRect& area, const QMargins& frame = {});

}  // namespace platform
