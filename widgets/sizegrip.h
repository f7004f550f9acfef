#pragma once

#include <QCursor>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include <optional>

class QPainter;

enum class TSizeGripStyle {
    sgsClassic,  // three groups of diagonal lines
    sgsWinXP,    // six dots
};

// Gives a widget a size grip in the bottom corner of its area (the bottom-left one
// for a right-to-left layout): paints it over the widget's own painting, and a left
// press on it sizes the widget's window from that corner. A borderless window has no
// sizing frame of its own, so this is how it gets sized.
//
// The grip hooks itself into the target with an event filter while it has a target
// and is enabled; unhooking removes the filter and gives the target back everything
// it had before. It paints right after the target's own painting, so filters that the
// target had before the grip do not see its paint events.
class TSizeGrip : public QObject {
    Q_OBJECT
public:
    // The owner becomes the target when it is a widget.
    explicit TSizeGrip(QObject* owner);
    ~TSizeGrip() override;

    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool enabled);
    QWidget* TargetControl() const { return FTargetControl; }
    void SetTargetControl(QWidget* target);
    TSizeGripStyle Style() const { return FStyle; }
    void SetStyle(TSizeGripStyle style);

    // The grip's rectangle in the target's coordinates; empty while unhooked.
    QRect SizeGripRect() const { return FSizeGripRect; }

signals:
    // A press on the grip starts sizing the window.
    void SizingStarted();
    // That sizing has ended: the button was released, or, where the window manager did
    // the sizing, the mouse is back over the target with no button down.
    void SizingFinished();

protected:
    virtual QRect GetGripRect() const;
    virtual void PaintGrip(QPainter& painter, const QRect& rect);
    // The target's events while hooked; true when the grip has handled one.
    virtual bool GripWindowProc(QEvent* event);

    bool IsHooked() const { return FHooked; }
    void InvalidateGrip();
    void UpdateGripRect();
    // A grip rectangle of that size in the target's bottom corner.
    QRect PlaceGripRect(const QSize& size) const;

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void HookTarget();
    void UnhookTarget();
    void TargetDestroyed();
    // Hands the event to the target's own handling, as if the grip were not there.
    void PassToTarget(QEvent* event);
    // The corner a press at this point of the target sizes from; nothing outside the
    // grip, where the target handles the press itself.
    std::optional<Qt::Edges> GripHitTest(const QPoint& position) const;
    void StartSizing(Qt::Edges corner, const QPoint& globalPosition);
    void FollowSizing(const QPoint& globalPosition);
    void FinishSizing();
    void ShowSizingCursor(bool show);

    QPointer<QWidget> FTargetControl;
    QMetaObject::Connection FTargetNotification;
    bool FEnabled = true;
    TSizeGripStyle FStyle = TSizeGripStyle::sgsClassic;
    QRect FSizeGripRect;
    bool FHooked = false;

    // What the grip changes on its target while hooked, to be given back.
    bool FTargetHadHover = false;
    bool FSizingCursorShown = false;
    bool FTargetHadCursor = false;
    QCursor FTargetCursor;

    // A sizing the grip does itself, following the mouse, when no window manager
    // takes it over.
    struct MouseSizing {
        Qt::Edges corner;
        QPoint startPosition;
        QRect startGeometry;
    };
    std::optional<MouseSizing> FMouseSizing;
    bool FSizingByWindowManager = false;
};
