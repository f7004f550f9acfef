#pragma once

#include <QFrame>

class QLabel;

// The clip-information balloon: the picture of the clip's kind beside the clip
// information text, in a frameless window that takes no focus.
class ClipInfoBalloon : public QFrame {
    Q_OBJECT
public:
    explicit ClipInfoBalloon(QWidget* parent = nullptr);

    // Shows the content with its top left corner at the rectangle's.
    void showAt(const QRect& anchor, int imageIndex, const QString& text);

private:
    QLabel* picture_;
    QLabel* text_;
};
