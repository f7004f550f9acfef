#pragma once

#include <QWidget>

// A form that announces, once each show or hide of its window has been carried out
// and the events queued before it have been handled, that its showing state has
// changed.
class TMyForm : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

    void setVisible(bool visible) override;

signals:
    void OnAfterShow(TMyForm* sender);

protected:
    bool event(QEvent* event) override;
};
