#pragma once

#include <QWidget>

// A strip at the bottom (or right) edge of a form whose stored size includes it. At
// run time the strip hides itself and the form loses its size: the form comes up
// smaller by the strip's height (by its width when it stands at the right edge).
class TQDNonVisualArea : public QWidget {
    Q_OBJECT
public:
    // Sits directly on the form that holds `parent`, along its bottom edge, 100 high.
    explicit TQDNonVisualArea(QWidget* parent);

    bool Right() const { return FRight; }
    // Moves the strip to the right edge (or back to the bottom), keeping its thickness.
    void SetRight(bool right);

    // Called once the form has its stored size, before it is first shown.
    void Loaded();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void AlignToEdge(int thickness);

    bool FRight = false;
};
