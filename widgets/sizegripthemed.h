#pragma once

#include "widgets/sizegrip.h"

// A size grip drawn as the widget style's own size grip while a visual style is in
// force. Otherwise, or with Themed off, it is the plain grip.
class TSizeGripThemed : public TSizeGrip {
    Q_OBJECT
public:
    explicit TSizeGripThemed(QObject* owner);

    bool Themed() const { return FThemed; }
    void SetThemed(bool themed);

protected:
    QRect GetGripRect() const override;
    void PaintGrip(QPainter& painter, const QRect& rect) override;

private:
    bool DrawsThemed() const;

    bool FThemed = true;
};
