#include "clipboard-manager/clipinfoballoon.h"

#include "clipboard-manager/icons.h"

#include <QHBoxLayout>
#include <QLabel>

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
    text_->setTextFormat(Qt::PlainText);
    text_->setObjectName(QStringLiteral("BalloonHintText"));
    layout->addWidget(picture_);
    layout->addWidget(text_);
}

void ClipInfoBalloon::showAt(const QRect& anchor, int imageIndex, const QString& text)
{
    picture_->setPixmap(Icons::clipTypePicture(imageIndex));
    text_->setText(text);
    adjustSize();
    move(anchor.topLeft());
    show();
}
