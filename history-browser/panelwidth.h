#pragma once

#include <QObject>

#include <optional>

class QSplitter;
class QWidget;

// The width of a panel beside one other in a splitter, as the settings keep it. The
// splitter can give the panel a restored width only once it has the size it is shown
// at (a page not yet shown has none) and only as far as the window and the panels'
// least widths allow. Until the panel shows the restored width, every new size of the
// splitter tries it again, and the restored width is the one to save; once it shows,
// or once the user moves the splitter, the panel's own width is.
class SplitterPanelWidth : public QObject {
public:
    explicit SplitterPanelWidth(QWidget* panel);

    void Restore(int width);
    int Width() const;

private:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void Apply();

    QWidget* const panel_;
    QSplitter* const splitter_;
    std::optional<int> restored_;
};
