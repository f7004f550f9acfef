/*
 * Saves a widget's normal rectangle and window state in one section of an INI file and puts them
 * back later. restore reads the file once and uses the window's current geometry for any missing
 * key. It measures the frame margins from the gap between frameGeometry and geometry, then clamps
 * the stored rectangle into the work area of the screen under its centre with fittedInto before
 * applying it. save writes all five keys in one update. Both dereference the widget given at
 * construction, which must be valid whenever they are called.
 */
#include "platform/windowstate/windowstate.h"

#include "platform/ini/inifile.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace platform {

namespace {

// The window states as the settings file stores them.
enum StoredState { Normal = 0, Minimized = 1, Maximized = 2 };

const QString leftKey = QStringLiteral("Left");
const QString topKey = QStringLiteral("Top");
const QString widthKey = QStringLiteral("Width");
const QString heightKey = QStringLiteral("Height");
const QString stateKey = QStringLiteral("State");

}  // namespace

QRect fittedInto(const QRect& window, const QRect& area, const QMargins& frame)
{
    // The frame is added first so that the whole framed window is clamped. Example: area 0,0
    // 1024x768, window at 900,50 sized 300x200, frame 4,20,4,4: the framed rectangle runs
    // 896..1203, is moved right to 716..1023, and comes back as 720,50 300x200.
    QRect result = window.marginsAdded(frame);
    // Shrinking before moving guarantees that both edge tests can hold at once; left and top are
    // tested last, so those edges win.
    result.setWidth(qMin(result.width(), area.width()));
    result.setHeight(qMin(result.height(), area.height()));
    if (result.right() > area.right())
        result.moveRight(area.right());
    if (result.bottom() > area.bottom())
        result.moveBottom(area.bottom());
    if (result.left() < area.left())
        result.moveLeft(area.left());
    if (result.top() < area.top())
        result.moveTop(area.top());
    // Taking the frame off again gives the client rectangle that setGeometry expects.
    return result.marginsRemoved(frame);
}

WindowStateKeeper::WindowStateKeeper(QWidget* window, QString settingsFile, QString section)
    : window_(window), settingsFile_(std::move(settingsFile)), section_(std::move(section))
{
}

bool WindowStateKeeper::restore(bool ignoreState)
{
    const IniDocument settings = IniFile(settingsFile_).read();
    // No section means nothing was saved yet, so the window is left as it is.
    if (!settings.hasSection(section_))
        return false;
    const QRect current = window_->geometry();
    // Width and height are at least 1, so a stored zero or negative size still gives a non-empty
    // rectangle.
    const QRect stored(settings.readInteger(section_, leftKey, current.left()),
                       settings.readInteger(section_, topKey, current.top()),
                       qMax(1, settings.readInteger(section_, widthKey, current.width())),
                       qMax(1, settings.readInteger(section_, heightKey, current.height())));
    QScreen* screen = QGuiApplication::screenAt(stored.center());
    // When no screen is found at all, the stored rectangle is applied without fitting.
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    // The frame is known once a window manager has framed the window.
    const QRect frame = window_->frameGeometry();
    // Example: geometry left 100, top 130, frame left 96, top 100 gives margins of 4 on the left
    // and 30 on top; before framing both rectangles match and every margin is 0.
    const QMargins frameMargins(current.left() - frame.left(), current.top() - frame.top(),
                                frame.right() - current.right(), frame.bottom() - current.bottom());
    window_->setGeometry(screen ? fittedInto(stored, screen->availableGeometry(), frameMargins) : stored);
    if (!ignoreState) {
        // A missing key reads as Normal; any value other than 1 or 2 leaves the window state
        // untouched.
        const int state = settings.readInteger(section_, stateKey, Normal);
        if (state == Minimized)
            window_->setWindowState(Qt::WindowMinimized);
        else if (state == Maximized)
            window_->setWindowState(Qt::WindowMaximized);
    }
    return true;
}

void WindowStateKeeper::save() const
{
    // normalGeometry is the rectangle that a maximized or minimized window returns to, so that is
    // the size saved; the current geometry is used only when it is invalid.
    const QRect rect = window_->normalGeometry().isValid() ? window_->normalGeometry() : window_->geometry();
    // Minimized is tested first, so a window that is both minimized and maximized is stored as 1.
    const int state = window_->isMinimized() ? Minimized : window_->isMaximized() ? Maximized : Normal;
    IniFile(settingsFile_, WriteFailures::Told).update([&](IniDocument& settings) {
        settings.setInteger(section_, leftKey, rect.left());
        settings.setInteger(section_, topKey, rect.top());
        settings.setInteger(section_, widthKey, rect.width());
        settings.setInteger(section_, heightKey, rect.height());
        settings.setInteger(section_, stateKey, state);
    });
}

}  // namespace platform
