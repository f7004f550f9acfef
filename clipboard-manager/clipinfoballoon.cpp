/*
 * Builds the clip-information balloon as a frameless tool-tip window in tool-tip colours and
 * places it at an anchor rectangle, clamped to a screen's available area. showAt fills in the
 * picture and text and sizes the window to them. It then moves the window to the clamped place and
 * shows it.
 */
#include "clipboard-manager/clipinfoballoon.h"

#include "clipboard-manager/icons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>

#include <algorithm>

ClipInfoBalloon::ClipInfoBalloon(QWidget* parent)
    : QFrame(parent, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus)
{
    setObjectName(QStringLiteral("BalloonHint"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, colours.color(QPalette::ToolTipBase));
    colours.setColor(QPalette::WindowText, colours.color(QPalette::ToolTipText));
    setPalette(colours);
    auto* layout = new QHBoxLayout(this);
    picture_ = new QLabel(this);
    picture_->setAlignment(Qt::AlignTop);
    text_ = new QLabel(this);
    // Plain text, so clip information is never read as markup.
    text_->setTextFormat(Qt::PlainText);
    text_->setObjectName(QStringLiteral("BalloonHintText"));
    layout->addWidget(picture_);
    layout->addWidget(text_);
}

QPoint BalloonPlace(const QRect& anchor, const QSize& size, const QRect& screen)
{
    // A balloon larger than the screen keeps its top left corner on it.
    const int x = std::max(screen.left(), std::min(anchor.left(), screen.right() + 1 - size.width()));
    // Same clamp vertically: on a screen 0..1079 high, a 200-high balloon anchored at y 1000 moves
    // up to 880.
    const int y = std::max(screen.top(), std::min(anchor.top(), screen.bottom() + 1 - size.height()));
    return {x, y};
}

void ClipInfoBalloon::showAt(const QRect& anchor, int imageIndex, const QString& text)
{
    picture_->setPixmap(Icons::clipTypePicture(imageIndex));
    text_->setText(text);
    // Sizing comes before placing, because BalloonPlace needs the final size.
    adjustSize();
    // The parent's screen is preferred, so the balloon shows on the screen of its window.
    const QScreen* screen = parentWidget() ? parentWidget()->screen() : this->screen();
    move(BalloonPlace(anchor, size(), screen->availableGeometry()));
    show();
}
