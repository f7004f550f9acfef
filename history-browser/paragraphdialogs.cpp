/*
 * Builds modal form dialogs, one for a paragraph's alignment and indents and one for its borders
 * and background. Lengths convert between the format's pixels (twips for borders) and the points
 * shown to the user. Each dialog fills its fields from the current format and is run through Run.
 * On OK it builds a fresh format that holds only the properties it sets, for the caller to merge.
 */
#include "history-browser/paragraphdialogs.h"

#include "richtext/textdocumentbridge.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QPushButton>

namespace ParagraphDialogs {

namespace {

// Points are 72 per inch, so 96 px × 0.75 = 72 pt.
constexpr double PointsPerPixel = 0.75;  // layout pixels are at 96 per inch

// A box in points for a length in pixels: 20 px shows as 15 pt. The upper bound is 1000 pt and the
// lower bound is the caller's.
QDoubleSpinBox* PointsBox(QWidget* parent, double pixels, double minimum)
{
    auto* box = new QDoubleSpinBox(parent);
    box->setRange(minimum, 1000);
    box->setSuffix(QStringLiteral(" pt"));
    box->setValue(pixels * PointsPerPixel);
    return box;
}

// A button that shows a colour and lets the user choose another.
class ColourButton : public QPushButton {
public:
    ColourButton(QWidget* parent, const QColor& colour) : QPushButton(parent), colour_(colour)
    {
        Show();
        connect(this, &QPushButton::clicked, this, [this] {
            // An invalid colour stands for none and shows as "None". The picker then starts at
            // white, and cancelling it gives an invalid colour, which keeps the old one.
            const QColor chosen = QColorDialog::getColor(colour_.isValid() ? colour_ : QColor(Qt::white), this);
            if (chosen.isValid()) {
                colour_ = chosen;
                Show();
            }
        });
    }
    QColor colour() const { return colour_; }

private:
    void Show() { setText(colour_.isValid() ? colour_.name() : QStringLiteral("None")); }

    QColor colour_;
};

// Adds OK and Cancel below the form and shows the dialog modally; true only when the user pressed
// OK.
bool Run(QDialog& dialog, QFormLayout* form)
{
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    form->addRow(buttons);
    return dialog.exec() == QDialog::Accepted;
}

}  // namespace

std::optional<QTextBlockFormat> EditParagraph(QWidget* parent, const QTextBlockFormat& current)
{
    QDialog dialog(parent);
    dialog.setWindowTitle(QStringLiteral("Paragraph"));
    auto* form = new QFormLayout(&dialog);
    auto* alignment = new QComboBox(&dialog);
    const Qt::Alignment alignments[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight, Qt::AlignJustify};
    alignment->addItems({QStringLiteral("Left"), QStringLiteral("Center"), QStringLiteral("Right"), QStringLiteral("Justify")});
    // Left is index 0 and stays chosen unless Center, Right or Justify matches; when several
    // match, the last one wins.
    for (int index = 0; index < 4; ++index) {
        if (current.alignment() & alignments[index] & Qt::AlignHorizontal_Mask && index > 0)
            alignment->setCurrentIndex(index);
    }
    form->addRow(QStringLiteral("Alignment:"), alignment);
    auto* left = PointsBox(&dialog, current.leftMargin(), 0);
    auto* right = PointsBox(&dialog, current.rightMargin(), 0);
    // The first-line indent may go below zero, for a hanging first line.
    auto* first = PointsBox(&dialog, current.textIndent(), -1000);
    auto* before = PointsBox(&dialog, current.topMargin(), 0);
    auto* after = PointsBox(&dialog, current.bottomMargin(), 0);
    form->addRow(QStringLiteral("Left indent:"), left);
    form->addRow(QStringLiteral("Right indent:"), right);
    form->addRow(QStringLiteral("First line:"), first);
    form->addRow(QStringLiteral("Space before:"), before);
    form->addRow(QStringLiteral("Space after:"), after);
    if (!Run(dialog, form))
        return std::nullopt;
    // Every field is set, so merging replaces all six properties of each selected paragraph, even
    // those the user left alone.
    QTextBlockFormat changes;
    changes.setAlignment(alignments[alignment->currentIndex()]);
    // Back to pixels: 15 pt / 0.75 = 20 px.
    changes.setLeftMargin(left->value() / PointsPerPixel);
    changes.setRightMargin(right->value() / PointsPerPixel);
    changes.setTextIndent(first->value() / PointsPerPixel);
    changes.setTopMargin(before->value() / PointsPerPixel);
    changes.setBottomMargin(after->value() / PointsPerPixel);
    return changes;
}

std::optional<QTextBlockFormat> EditBordersAndBackground(QWidget* parent, const QTextBlockFormat& current)
{
    const richtext::ParagraphBorder border = richtext::borderOf(current);
    QDialog dialog(parent);
    dialog.setWindowTitle(QStringLiteral("Paragraph Borders and Background"));
    auto* form = new QFormLayout(&dialog);
    QCheckBox* sides[4];
    const QString sideNames[] = {QStringLiteral("Left"), QStringLiteral("Top"), QStringLiteral("Right"), QStringLiteral("Bottom")};
    // Sides go in the order left, top, right, bottom, the same order the results are read back in.
    const bool drawn[] = {border.left, border.top, border.right, border.bottom};
    for (int side = 0; side < 4; ++side) {
        sides[side] = new QCheckBox(sideNames[side], &dialog);
        sides[side]->setChecked(drawn[side]);
        form->addRow(side == 0 ? QStringLiteral("Border:") : QString(), sides[side]);
    }
    // Twips become pixels here and points in the box; on OK the way back rounds to whole twips.
    auto* width = PointsBox(&dialog, border.width / richtext::twipsPerPixel, 0);
    auto* spacing = PointsBox(&dialog, border.spacing / richtext::twipsPerPixel, 0);
    auto* borderColour = new ColourButton(&dialog, border.color);
    // No brush reads as no colour, which also ticks the no-background box.
    const QColor background =
        current.background().style() == Qt::NoBrush ? QColor() : current.background().color();
    auto* backgroundColour = new ColourButton(&dialog, background);
    auto* noBackground = new QCheckBox(QStringLiteral("No background"), &dialog);
    noBackground->setChecked(!background.isValid());
    form->addRow(QStringLiteral("Width:"), width);
    form->addRow(QStringLiteral("Spacing:"), spacing);
    form->addRow(QStringLiteral("Border colour:"), borderColour);
    form->addRow(QStringLiteral("Background:"), backgroundColour);
    form->addRow(QString(), noBackground);
    if (!Run(dialog, form))
        return std::nullopt;
    richtext::ParagraphBorder chosen;
    chosen.left = sides[0]->isChecked();
    chosen.top = sides[1]->isChecked();
    chosen.right = sides[2]->isChecked();
    chosen.bottom = sides[3]->isChecked();
    chosen.width = qRound(width->value() / PointsPerPixel * richtext::twipsPerPixel);
    chosen.spacing = qRound(spacing->value() / PointsPerPixel * richtext::twipsPerPixel);
    chosen.color = borderColour->colour();
    QTextBlockFormat changes;
    richtext::setBorder(changes, chosen);
    if (!chosen.any()) {
        // Merging cannot take properties away: zero sides say there is no border.
        changes.setProperty(richtext::BorderSidesProperty, 0);
    }
    // The ticked box wins over a chosen colour; no colour with an unticked box also clears the
    // background.
    if (noBackground->isChecked() || !backgroundColour->colour().isValid())
        changes.setBackground(Qt::NoBrush);
    else
        changes.setBackground(backgroundColour->colour());
    return changes;
}

}  // namespace ParagraphDialogs
