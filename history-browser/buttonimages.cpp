/*
 * Paints the 16×16 icons of the browser's buttons and popup menus on a transparent pixmap, one
 * drawing for each image index from TextClipPopup, TextScripts and ButtonImages. DrawNote and
 * DrawBin are shared by several indexes: the note changes its paper colour, ink and number of
 * lines, and the bin is crossed out for clearing a whole list. An unknown index gives a null icon.
 * Nothing is cached, so each call paints the icon again.
 */
#include "history-browser/buttonimages.h"

#include "history-browser/textclippopup.h"
#include "history-browser/textscripts.h"

#include <QPainter>
#include <QPixmap>

namespace {

// Every coordinate below is written for this size; changing it does not scale the drawings.
constexpr int ImageSize = 16;

// A sheet of paper with lines of text; several lines or one, plain or coloured.
void DrawNote(QPainter& painter, const QColor& paper, const QColor& ink, int lines)
{
    painter.setPen(QColor(90, 90, 90));
    painter.setBrush(paper);
    // With a 1 px pen the outline covers x 2 to 13 and y 1 to 14, so the sheet stays inside the
    // square.
    painter.drawRect(2, 1, 11, 13);
    painter.setPen(QPen(ink, 1));
    // The lines are 3 px apart starting at y 4; three lines fall at 4, 7 and 10, all inside the
    // sheet.
    for (int line = 0; line < lines; ++line)
        painter.drawLine(4, 4 + 3 * line, 11, 4 + 3 * line);
}

// A waste bin; crossed out in red for emptying a whole list.
void DrawBin(QPainter& painter, bool crossed)
{
    painter.setPen(QColor(70, 70, 70));
    painter.setBrush(QColor(200, 205, 210));
    painter.drawRect(4, 4, 8, 10);
    painter.drawLine(2, 3, 13, 3);
    painter.drawLine(6, 1, 9, 1);
    // Three vertical slats on the bin's body, between its top and bottom edges.
    for (const int x : {6, 8, 10})
        painter.drawLine(x, 6, x, 12);
    if (crossed) {
        // Antialiasing is switched on only for the diagonal cross, so the bin's straight edges
        // stay sharp.
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor(200, 30, 30), 2));
        painter.drawLine(QPointF(2, 6), QPointF(14, 14));
        painter.drawLine(QPointF(14, 6), QPointF(2, 14));
    }
}

}  // namespace

QIcon ButtonImage(int index)
{
    using namespace TextClipPopup;
    QPixmap picture(ImageSize, ImageSize);
    // The fill is needed because a new QPixmap's content is undefined.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    // The cases mix constants from three namespaces. Their values must all differ, or the switch
    // does not compile.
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
        // Half-pixel coordinates place the antialiased 1 px outline on whole pixels.
        painter.drawRoundedRect(QRectF(3.5, 1.5, 9, 13), 4, 4);
        painter.setBrush(QColor(30, 90, 200));
        // A blue block over the right half of the top marks the pressed button.
        painter.drawRect(QRectF(8, 2, 4, 5));
        break;
    case TextScripts::ProgramScriptImage:
        // A window with a prompt.
        painter.setPen(QColor(60, 60, 60));
        painter.setBrush(QColor(30, 30, 40));
        painter.drawRect(1, 2, 13, 11);
        painter.setPen(QColor(120, 230, 120));
        // Two strokes form a ">" prompt, and the line below them stands for the cursor.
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
        // A 3 px pen makes a thick plus sign centred at (8, 8).
        painter.setPen(QPen(QColor(30, 140, 30), 3));
        painter.drawLine(8, 3, 8, 13);
        painter.drawLine(3, 8, 13, 8);
        break;
    case ButtonImages::CopyClip:
        // Two sheets, the copy in front.
        painter.setPen(QColor(90, 90, 90));
        painter.setBrush(QColor(225, 225, 225));
        painter.drawRect(1, 1, 9, 10);
        painter.setBrush(Qt::white);
        painter.drawRect(5, 4, 9, 10);
        painter.setPen(QColor(0, 0, 160));
        for (int line = 0; line < 3; ++line)
            painter.drawLine(7, 7 + 2 * line, 12, 7 + 2 * line);
        break;
    case ButtonImages::OpenInEditor:
        // A picture with a pen over it.
        painter.setPen(QColor(90, 90, 90));
        painter.setBrush(QColor(150, 200, 245));
        painter.drawRect(1, 3, 11, 10);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(60, 160, 60));
        painter.drawRect(2, 9, 10, 4);
        // Antialiasing starts only after the flat rectangles are drawn, so that only the pen
        // stroke is smoothed.
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor(200, 120, 20), 2.5));
        painter.drawLine(QPointF(8, 10), QPointF(14, 2));
        break;
    case ButtonImages::DeleteClip:
        DrawBin(painter, false);
        break;
    case ButtonImages::ClearClips:
        DrawBin(painter, true);
        break;
    case ButtonImages::ZoomPreview:
        // A magnifying glass.
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor(60, 60, 60), 1.5));
        painter.setBrush(QColor(210, 235, 255));
        painter.drawEllipse(QPointF(6.5, 6.5), 4.5, 4.5);
        painter.setPen(QPen(QColor(120, 70, 30), 3));
        painter.drawLine(QPointF(10, 10), QPointF(14.5, 14.5));
        break;
    case TextChangedImage:
        // A sheet with a red dot: there is more than its file holds.
        DrawNote(painter, Qt::white, QColor(0, 0, 160), 3);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QColor(140, 0, 0));
        painter.setBrush(QColor(230, 30, 30));
        // The dot covers 8.5 to 15.5 in each direction, the lower right corner over the note's
        // lines.
        painter.drawEllipse(QRectF(8.5, 8.5, 7, 7));
        break;
    default:
        // On this path the painter is closed by its destructor, and the caller gets a null icon.
        return {};
    }
    // Painting must end before the pixmap is copied into the icon.
    painter.end();
    return QIcon(picture);
}
