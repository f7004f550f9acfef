#pragma once

class QPoint;
class QTreeView;

// The menu of a report list's column header: one checked item for each column,
// whose unchecking hides that column. Opens at the point of the header's viewport.
void ShowColumnChooser(QTreeView* list, const QPoint& position);
