#include "history-browser/buttonimages.h"

#include "history-browser/textclippopup.h"
#include "history-browser/textscripts.h"

#include <QPainter>
#include <QPixmap>

namespace {

constexpr int ImageSize = 16;

// A sheet of paper with lines of text; several lines or one, plain or coloured.
void DrawNote(QPainter& painter, const QColor& paper, const QColor& ink, int lines)
{
    painter.setPen(QColor(90, 90, 90));
    painter.setBrush(paper);
    painter.drawRect(2, 1, 11, 13);
    painter.setPen(QPen(ink, 1));
    for (int line = 0; line < lines; ++line)
        painter.drawLine(4, 4 + 3 * line, 11, 4 + 3 * line);
}

}  // namespace

QIcon ButtonImage(int index)
{
    using namespace TextClipPopup;
    QPixmap picture(ImageSize, ImageSize);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    switch (index) {
    case PlainClipImage:
        DrawNote(painter, Qt::white, QColor(0, 0, 160), 1);
        break;
    case SeveralLinesImage:
        DrawNote(painter, Qt::white, QColor(0, 0, 160), 3);
        break;
    case RichClipImage:
        DrawNote(painter, QColor(255, 250, 215), QColor(190, 30, 30), 3);
        break;
    case CancelImage:
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor(200, 30, 30), 2.5));
        painter.drawLine(QPointF(4, 4), QPointF(12, 12));
        painter.drawLine(QPointF(12, 4), QPointF(4, 12));
        break;
    case HintImage:
        // The mouse with its right button pressed.
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QColor(60, 60, 60));
        painter.setBrush(Qt::white);
        painter.drawRoundedRect(QRectF(3.5, 1.5, 9, 13), 4, 4);
        painter.setBrush(QColor(30, 90, 200));
        painter.drawRect(QRectF(8, 2, 4, 5));
        break;
    case TextScripts::ProgramScriptImage:
        // A window with a prompt.
        painter.setPen(QColor(60, 60, 60));
        painter.setBrush(QColor(30, 30, 40));
        painter.drawRect(1, 2, 13, 11);
        painter.setPen(QColor(120, 230, 120));
        painter.drawLine(3, 5, 5, 7);
        painter.drawLine(5, 7, 3, 9);
        painter.drawLine(7, 10, 11, 10);
        break;
    case TextScripts::BatchScriptImage:
        DrawNote(painter, QColor(235, 245, 255), QColor(30, 120, 30), 3);
        break;
    case TextScripts::VBScriptImage:
        DrawNote(painter, QColor(235, 235, 235), QColor(150, 150, 150), 3);
        break;
    case TextScripts::AddMoreScriptsImage:
        painter.setPen(QPen(QColor(30, 140, 30), 3));
        painter.drawLine(8, 3, 8, 13);
        painter.drawLine(3, 8, 13, 8);
        break;
    case TextChangedImage:
        // A sheet with a red dot: there is more than its file holds.
        DrawNote(painter, Qt::white, QColor(0, 0, 160), 3);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QColor(140, 0, 0));
        painter.setBrush(QColor(230, 30, 30));
        painter.drawEllipse(QRectF(8.5, 8.5, 7, 7));
        break;
    default:
        return {};
    }
    painter.end();
    return QIcon(picture);
}
