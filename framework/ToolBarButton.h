// The toolbar's button widget: drawn with the style's tool-button calls as a flat tool
// button is, at less cost per button than a full tool button (toolbars hold many, and every
// board window has its own bars).
#pragma once

#include <QAbstractButton>

#include <functional>

class QStyleOptionToolButton;

// A toolbar button: checked only by update handlers (or by its own click for check-style
// buttons), and a drop-down whose arrow (or, without a separate arrow, the whole button)
// reports to the toolbar instead of clicking. It shows what a flat QToolButton with the same
// icon, states and arrow shows, under the mouse, pressed, checked and disabled alike.
class ToolBarButton : public QAbstractButton {
public:
    enum class DropDown { None, Arrow, Whole };
    explicit ToolBarButton(QWidget* parent);

    DropDown dropDown = DropDown::None;
    bool autoCheck = false;
    std::function<void()> onClick;
    std::function<void()> onDropDown;
    std::function<void(bool)> onHover;

    // With a separate arrow the button shows a drop-down arrow beside its icon.
    void SetSeparateArrow(bool on);
    bool HasSeparateArrow() const { return m_separateArrow; }
    void setAutoRaise(bool on);
    bool autoRaise() const { return m_autoRaise; }
    // Gives the button one size, which the bar's layout keeps as a fixed size: a widget's own
    // fixed size would cost it the extra data of a size-constrained widget.
    void SetButtonSize(QSize size);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool ArrowContains(QPoint p) const;
    int ArrowWidth() const;
    // Fills the option as a QToolButton in a toolbar fills it for the same state.
    void initStyleOption(QStyleOptionToolButton* opt) const;

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent*) override;
    // Runs on every click, just before clicked() would be emitted: a connection per button
    // would cost each button its own connection lists.
    void nextCheckState() override;
    void mousePressEvent(QMouseEvent* e) override;
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;

private:
    // Follows the part of the button under the mouse (the button or its arrow).
    void updateHover(QPoint p);

    bool m_separateArrow = false;
    bool m_autoRaise = false;
    int m_hoverControl = 0; // a QStyle::SubControl
    QRect m_hoverRect;
    QSize m_size; // invalid until set
};
