#include "EnterClicks.h"

#include <QAbstractButton>
#include <QKeyEvent>

namespace t3orb::ui {

namespace {

class EnterFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::FocusOut) {
            m_down = false;
            return false;
        }
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) ||
            (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        auto *button = qobject_cast<QAbstractButton *>(watched);
        if (!button || !button->isEnabled())
            return false;
        // As with Space, the click comes with the release, and only for a press made here: an
        // Enter that opened or moved something else does not click the control it lands on,
        // and a button that starts a recording does not leave the key's release in it.
        if (event->type() == QEvent::KeyPress) {
            m_down = true;
            return true;
        }
        if (key->isAutoRepeat() || !m_down)
            return true;
        m_down = false;
        button->click();
        return true;
    }

private:
    bool m_down = false;
};

} // namespace

void clickOnEnter(QAbstractButton *button) {
    button->installEventFilter(new EnterFilter(button));
}

} // namespace t3orb::ui
