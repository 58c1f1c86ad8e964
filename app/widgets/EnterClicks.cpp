/*
 * Sees key presses before the widgets they are sent to and turns an unmodified Return or keypad
 * Enter on a visible, enabled, non-checkable button into click().
 */
#include "EnterClicks.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>

namespace t3orb::ui {
namespace {

class EnterClicks : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
            return false;
        // The keypad's Enter carries KeypadModifier, so that bit is masked out; Ctrl+Enter or
        // Shift+Enter passes through.
        if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        auto *button = qobject_cast<QAbstractButton *>(watched);
        if (!button || button->isCheckable() || !button->isEnabled() || !button->isVisible())
            return false;
        // Holding Enter clicks once, as holding Space does.
        if (!key->isAutoRepeat())
            button->click();
        // Repeats are consumed too, so a held Enter does not go on to a dialog's default button.
        return true;
    }
};

} // namespace

QObject *clickButtonsOnEnter(QApplication &app) {
    auto *filter = new EnterClicks(&app);
    app.installEventFilter(filter);
    return filter;
}

} // namespace t3orb::ui
