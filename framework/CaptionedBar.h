// The toolbar's QToolBar: a bar that shows a caption with a close box while it floats.
// Private to framework/.
#pragma once

#include <QProxyStyle>
#include <QToolBar>

// Lets a floating bar be dragged by its caption: while it floats, the part of the bar that
// the toolbar's own drag starts from is the caption, less its close box.
class CaptionDragStyle : public QProxyStyle {
public:
    static CaptionDragStyle* Instance();
    QRect subElementRect(SubElement element, const QStyleOption* option,
                         const QWidget* widget) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;
};

// A toolbar that, while it floats, shows a caption with its window text and a close box
// above its buttons, as floating bars do on the window system. The caption moves the bar
// (and docks it again); the close box hides it.
class CaptionedBar : public QToolBar {
public:
    explicit CaptionedBar(QWidget* parent);

    int CaptionHeight() const { return isFloating() ? fontMetrics().height() + 4 : 0; }
    QRect CaptionRect() const { return QRect(0, 0, width(), CaptionHeight()); }
    QRect CloseBoxRect() const {
        const int side = CaptionHeight() - 4;
        return isFloating() ? QRect(width() - side - 2, 2, side, side) : QRect();
    }

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    // Keeps room for the caption above the buttons while the bar floats, and none docked.
    // The toolbar layout offsets its items across the bar by the left margin and along it
    // by the top one, so the caption's room goes into those.
    void fitCaption();
};
