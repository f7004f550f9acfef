#pragma once

#include "widgets/buttonglyph.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class QAction;
class TAeroSpeedButton;

// Keeps a speed button in step with its action: caption, enabled and visible state,
// hint, the checked state as the button's down state, and the action's icon as the
// glyph when the button has none of its own.
class TAeroSpeedButtonActionLink : public QObject {
    Q_OBJECT
public:
    TAeroSpeedButtonActionLink(TAeroSpeedButton* client, QAction* action);

    QAction* Action() const { return FAction; }
    // Whether the action's checked state drives the button's down state.
    bool IsCheckedLinked() const;
    // Whether the action's icon stands in the button's glyph, -1 while it has none.
    qint64 ImageIndex() const { return FImageIndex; }
    void SetImageIndex(qint64 index) { FImageIndex = index; }

private:
    void ActionChanged();

    TAeroSpeedButton* FClient;
    QPointer<QAction> FAction;
    qint64 FImageIndex = -1;
    // The action's checked state as the button last saw it: the link holds only while
    // the two agreed before a change.
    bool FChecked;
};

// A button without a window of its own, with an optional glyph and caption. Alone it
// springs back after each click; with a group index it stays down when clicked, and
// pressing one button of a group releases the one that was down.
class TAeroSpeedButton : public QWidget {
    Q_OBJECT
public:
    explicit TAeroSpeedButton(QWidget* parent = nullptr);
    ~TAeroSpeedButton() override;

    // Builds the image of the face the first paint will show.
    void Loaded();

    int GroupIndex() const { return FGroupIndex; }
    void SetGroupIndex(int groupIndex);
    bool Down() const { return FDown; }
    void SetDown(bool down);
    bool AllowAllUp() const { return FAllowAllUp; }
    void SetAllowAllUp(bool allowAllUp);
    TButtonLayout Layout() const { return FLayout; }
    void SetLayout(TButtonLayout layout);
    int Spacing() const { return FSpacing; }
    void SetSpacing(int spacing);
    int Margin() const { return FMargin; }
    void SetMargin(int margin);
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool transparent);
    bool Flat() const { return FFlat; }
    void SetFlat(bool flat);
    QString Caption() const { return FCaption; }
    void SetCaption(const QString& caption);
    const QImage& Glyph() const { return FGlyph->Glyph(); }
    void SetGlyph(const QImage& glyph);
    int NumGlyphs() const { return FGlyph->NumGlyphs(); }
    void SetNumGlyphs(int count);
    QAction* Action() const;
    void SetAction(QAction* action);

    TButtonState State() const { return FState; }
    bool MouseInControl() const { return FMouseInControl; }

    std::function<void()> OnClick;
    std::function<void()> OnDblClick;
    std::function<void()> OnMouseEnter;
    std::function<void()> OnMouseLeave;
    std::function<void(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint position)> OnMouseDown;
    std::function<void(Qt::KeyboardModifiers modifiers, QPoint position)> OnMouseMove;
    std::function<void(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint position)> OnMouseUp;

    // Raises OnClick, or runs the action when no handler is set.
    void Click();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;

private:
    friend class TAeroSpeedButtonActionLink;

    // The bottom row counts as inside, the column right of the button does not.
    bool IsInside(const QPoint& position) const;
    void TrackHover();
    void MouseEntered();
    void MouseLeft();
    void NotifyGroup();
    void ButtonPressed(int groupIndex, TAeroSpeedButton* sender);
    void ActionChange(bool checkDefaults);
    void CopyActionImage();
    void UpdateMnemonic();
    // Paints the frame without visual styles and gives the room left inside it.
    QRect PaintClassicFrame(QPainter& painter, QPoint& pressOffset);
    // Paints the style's button element and gives its content rectangle.
    QRect PaintStyledElement(QPainter& painter, QPoint& pressOffset);
    int TextFlags() const;

    int FGroupIndex = 0;
    std::unique_ptr<TButtonGlyph> FGlyph;
    bool FDown = false;
    bool FDragging = false;
    bool FAllowAllUp = false;
    TButtonLayout FLayout = TButtonLayout::blGlyphLeft;
    int FSpacing = 4;
    bool FTransparent = true;
    int FMargin = -1;
    bool FFlat = true;
    bool FMouseInControl = false;
    TButtonState FState = TButtonState::bsUp;

    QString FCaption;
    int FMnemonicId = 0;
    std::unique_ptr<TAeroSpeedButtonActionLink> FActionLink;
};
