/*
 * Lays a shading child over the window of the dialog's parent and ties its life to the dialog.
 * Event filters on both keep it at the window's size and remove it when the dialog hides; the
 * dialog's destroyed() signal is a second way out. It deletes itself, so a pointer from cover()
 * must not be kept past the dialog's hiding.
 */
#include "DialogBackdrop.h"

#include "Theme.h"

#include <QEvent>
#include <QPainter>

namespace t3orb::ui {

DialogBackdrop *DialogBackdrop::cover(QWidget *dialog) {
    if (!dialog || !dialog->parentWidget())
        return nullptr;
    return new DialogBackdrop(dialog->parentWidget()->window(), dialog);
}

DialogBackdrop::DialogBackdrop(QWidget *window, QWidget *dialog)
    : QWidget(window), m_dialog(dialog) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(window->rect());
    window->installEventFilter(this);
    dialog->installEventFilter(this);
    connect(dialog, &QObject::destroyed, this, &QObject::deleteLater);
    show();
    raise();
}

QPixmap DialogBackdrop::underneath(const QWidget &dialog) const {
    const QRect area(parentWidget()->mapFromGlobal(dialog.geometry().topLeft()), dialog.size());
    if (!parentWidget()->rect().contains(area))
        return {};
    // grab() renders the window with its children, this shade among them, which is why the pixels
    // come out dimmed.
    return parentWidget()->grab(area);
}

void DialogBackdrop::paintEvent(QPaintEvent *) {
    QPainter(this).fillRect(rect(), theme::DialogShade);
}

bool DialogBackdrop::eventFilter(QObject *watched, QEvent *event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        setGeometry(parentWidget()->rect());
    } else if (watched == m_dialog && event->type() == QEvent::Hide) {
        // Gone with the dialog's hiding, whether it closes, is rejected or is deleted.
        hide();
        // Deletion is deferred because this object's own event filter is still running.
        deleteLater();
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace t3orb::ui
