#pragma once

#include <QFrame>

class QLabel;

// Where a balloon of that size shows for the anchor: its top left corner at the
// anchor's, moved back onto the screen as far as it would stand out of it.
QPoint BalloonPlace(const QRect& anchor, const QSize& size, const QRect& screen);

// The clip-information balloon: the picture of the clip's kind beside the clip
// information text, in a frameless window that takes no focus.
class ClipInfoBalloon : public QFrame {
    Q_OBJECT
public:
    explicit ClipInfoBalloon(QWidget* parent = nullptr);

    // Shows the content with its top left corner at the rectangle's, kept inside the
    // screen of the window it belongs to.
    void showAt(const QRect& anchor, int imageIndex, const QString& text);

private:
    QLabel* picture_;
    QLabel* text_;
};
