/*
 * Filters events on both the overlay and the application. The overlay's Show and Hide run enter()
 * and leave(), which bring the focus in and hand it back to m_opener. While the overlay is
 * visible, Tab presses sent to other widgets of its window are consumed and become step().
 */
#include "FocusTrap.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace t3orb::ui {

FocusTrap::FocusTrap(QWidget *overlay) : QObject(overlay), m_overlay(overlay) {
    overlay->installEventFilter(this);
    qApp->installEventFilter(this);
    // An overlay that already shows sends no Show event now.
    if (overlay->isVisible())
        enter();
}

bool FocusTrap::isStop(const QWidget *widget) const {
    // setFocus() on a widget with a proxy would focus the proxy, which may lie outside the
    // overlay.
    return m_overlay->isAncestorOf(widget) && widget->isVisible() && widget->isEnabled() &&
           (widget->focusPolicy() & Qt::TabFocus) && !widget->focusProxy();
}

void FocusTrap::enter() {
    QWidget *focus = QApplication::focusWidget();
    if (focus && m_overlay->isAncestorOf(focus))
        return;
    if (focus && focus->window() == m_overlay->window())
        m_opener = focus;
    if (!step(true) && focus && focus->window() == m_overlay->window())
        focus->clearFocus(); // nothing to focus inside: at least no key reaches the page
}

void FocusTrap::leave() {
    QWidget *focus = QApplication::focusWidget();
    // If the focus has meanwhile moved to a control outside the overlay, it stays there.
    const bool inside = !focus || m_overlay->isAncestorOf(focus) || focus == m_overlay;
    if (inside && m_opener && m_opener->isVisible() && m_opener->isEnabled())
        m_opener->setFocus(Qt::OtherFocusReason);
    m_opener = nullptr;
}

// Moves the focus to the next (or previous) control of the overlay in the window's Tab order,
// going round; false when the overlay has none.
bool FocusTrap::step(bool forward) {
    QWidget *from = QApplication::focusWidget();
    if (!from || !m_overlay->isAncestorOf(from))
        from = m_overlay;
    QWidget *at = from;
    for (int guard = 0; guard < 100000; ++guard) {
        at = forward ? at->nextInFocusChain() : at->previousInFocusChain();
        // Tested before the check for a full round, so a lone control gets the focus again and the
        // result is true.
        if (isStop(at)) {
            at->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
        if (at == from)
            return false;
    }
    return false;
}

bool FocusTrap::eventFilter(QObject *watched, QEvent *event) {
    // Both filters report these events, so each arrives twice; the repeat finds the focus inside
    // or m_opener null.
    if (watched == m_overlay) {
        if (event->type() == QEvent::Show)
            enter();
        else if (event->type() == QEvent::Hide)
            leave();
        return false;
    }
    if (event->type() != QEvent::KeyPress || !m_overlay->isVisible())
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    if ((key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab) ||
        (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
        return false;
    auto *receiver = qobject_cast<QWidget *>(watched);
    if (!receiver || receiver->window() != m_overlay->window())
        return false;
    const bool forward = key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier);
    step(forward);
    // Consumed even when step() found no control, so Tab cannot move into the page.
    return true;
}

} // namespace t3orb::ui
