// The Qt widgets of the combobox, each holding the box's state (nullptr once the box has cut
// it loose), and the one application filter that serves the dropped list. Private to
// framework/.
#pragma once

#include "ComboBoxImpl.h"

#include <QLineEdit>
#include <QListWidget>
#include <QObject>
#include <QValidator>
#include <QWidget>

class QEvent;
class QHideEvent;
class QKeyEvent;
class QMouseEvent;
class QPaintEvent;
class QResizeEvent;
class QWheelEvent;
class QWindow;

namespace combobox {

// The window's widget: hands title and font changes to the box.
class ComboFrame : public QWidget {
public:
    ComboFrame(CComboBox::Impl* impl, QWidget* parent) : QWidget(parent), m(impl) {}
    CComboBox::Impl* m;

protected:
    void changeEvent(QEvent* e) override;
    void hideEvent(QHideEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    // Asks a layout (a toolbar's) for the closed box's height.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
};

class ComboEdit : public QLineEdit {
public:
    ComboEdit(CComboBox::Impl* impl, QWidget* parent) : QLineEdit(parent), m(impl) {}
    CComboBox::Impl* m;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
};

// The selection field of a drop-down list: the selected item's text, highlighted while
// the box has the focus.
class ComboDisplay : public QWidget {
public:
    ComboDisplay(CComboBox::Impl* impl, QWidget* parent) : QWidget(parent), m(impl) {
        setFocusPolicy(Qt::StrongFocus);
    }
    CComboBox::Impl* m;

protected:
    void paintEvent(QPaintEvent*) override;
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
};

// Accepts what the box's edit rules let through.
class ComboValidator : public QValidator {
public:
    ComboValidator(CComboBox::Impl* impl, QObject* parent) : QValidator(parent), m(impl) {}
    State validate(QString& input, int&) const override;
    CComboBox::Impl* m;
};

// The list window: a click on an item chooses it.
class ComboList : public QListWidget {
public:
    ComboList(CComboBox::Impl* impl, QWidget* parent) : QListWidget(parent), m(impl) {}
    CComboBox::Impl* m;

protected:
    void mouseReleaseEvent(QMouseEvent* e) override;
};

// Gives the list keys to the dropped list while the box has the focus, and closes the
// list on a mouse press outside the box and its list, swallowing that click.
class DropFilter : public QObject {
public:
    using QObject::QObject;
    bool swallowRelease = false;

protected:
    bool eventFilter(QObject* obj, QEvent* ev) override;

private:
    static bool keyPress(QObject* obj, QKeyEvent* e);
    // The widget under a point of a top-level window.
    static QWidget* widgetAt(const QWindow* window, QPoint p);
    // Acts on the press where its window receives it, before Qt moves the focus to the
    // widget under it, and again for a press sent to a widget directly.
    bool press(QObject* obj, const QMouseEvent* e);
};

} // namespace combobox
