#include "EnterClicks.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QPointer>

namespace t3orb::ui {
namespace {

const char *const CheckableTakesEnter = "t3orbEnterClicks";

class EnterClicks : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
            return false;
        if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        auto *button = qobject_cast<QAbstractButton *>(watched);
        if (!button || !button->isEnabled() || !button->isVisible())
            return false;
        if (button->isCheckable() && !button->property(CheckableTakesEnter).toBool())
            return false;
        if (event->type() == QEvent::KeyPress) {
            if (!key->isAutoRepeat())
                m_pressedOn = button;
            return true;
        }
        if (key->isAutoRepeat())
            return true;
        const bool pressedHere = m_pressedOn == button;
        m_pressedOn = nullptr;
        if (pressedHere)
            button->click();
        return true;
    }

private:
    QPointer<QAbstractButton> m_pressedOn;
};

} // namespace

QObject *clickButtonsOnEnter(QApplication &app) {
    auto *filter = new EnterClicks(&app);
    app.installEventFilter(filter);
    return filter;
}

void clickOnEnter(QAbstractButton *button) {
    button->setProperty(CheckableTakesEnter, true);
}

} // namespace t3orb::ui
