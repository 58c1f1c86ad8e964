/*
 * Tracks in one flag, m_keyboard, whether the last relevant input was a focus-moving key or a
 * mouse press. A widget gaining the focus is marked with the current flag and one losing it is
 * unmarked. The filter only watches: it returns false, so events go on to their receivers.
 */
#include "KeyboardFocusLook.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QStyle>
#include <QWidget>

namespace t3orb::ui {

namespace {

const char *const KeyFocusProperty = "keyFocus";

class FocusLookFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        switch (event->type()) {
        case QEvent::KeyPress:
            // The filter runs before the widget handles the key, so the FocusIn that the key
            // causes already finds m_keyboard true.
            if (movesFocus(static_cast<QKeyEvent *>(event)->key()))
                setKeyboardMode(true);
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            setKeyboardMode(false);
            break;
        case QEvent::FocusIn:
            // The application filter also sees objects that are not widgets, such as windows'
            // QWindow; the cast is valid only after this check.
            if (watched->isWidgetType())
                mark(static_cast<QWidget *>(watched), m_keyboard);
            break;
        case QEvent::FocusOut:
            if (watched->isWidgetType())
                mark(static_cast<QWidget *>(watched), false);
            break;
        default:
            break;
        }
        return false;
    }

private:
    static bool movesFocus(int key) {
        return key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_Left ||
               key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
    }

    void setKeyboardMode(bool keyboard) {
        if (keyboard == m_keyboard)
            return;
        m_keyboard = keyboard;
        for (QWidget *window : QApplication::topLevelWidgets())
            window->setAttribute(Qt::WA_KeyboardFocusChange, keyboard);
        // The focus may stay where it is, and then no FocusIn follows to update the mark.
        if (QWidget *focused = QApplication::focusWidget())
            mark(focused, keyboard);
    }

    static void mark(QWidget *widget, bool keyFocus) {
        // An unset property reads as false, so a widget never marked is not polished again when it
        // loses the focus.
        if (widget->property(KeyFocusProperty).toBool() == keyFocus)
            return;
        widget->setProperty(KeyFocusProperty, keyFocus);
        // A style sheet reads properties when it polishes the widget.
        widget->style()->unpolish(widget);
        widget->style()->polish(widget);
        widget->update();
    }

    bool m_keyboard = false;
};

} // namespace

QObject *followKeyboardFocusLook(QApplication &app) {
    auto *filter = new FocusLookFilter(&app);
    app.installEventFilter(filter);
    return filter;
}

} // namespace t3orb::ui
