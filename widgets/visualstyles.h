#pragma once

class QWidget;

// Whether the control is drawn through a visual style: any widget style but the
// classic "Windows" one, which stands for the system's look with visual styles off.
bool UsesVisualStyles(const QWidget& control);
