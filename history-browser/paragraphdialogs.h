#pragma once

#include "richtext/textstyles.h"

#include <QTextBlockFormat>

#include <optional>

class QWidget;

// The editor's paragraph dialogs. Each shows the format of the paragraph at the caret
// and returns the changes to merge into every selected paragraph, or nothing when the
// user cancels.
namespace ParagraphDialogs {

std::optional<QTextBlockFormat> EditParagraph(QWidget* parent, const QTextBlockFormat& current);
std::optional<QTextBlockFormat> EditBordersAndBackground(QWidget* parent, const QTextBlockFormat& current);

}  // namespace ParagraphDialogs
