#include "HistoryBack.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace t3orb::host {

bool HistoryBack::eventFilter(QObject *watched, QEvent *event) {
    bool back = false;
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        back = key->key() == Qt::Key_Left && key->modifiers() == Qt::AltModifier;
    } else if (event->type() == QEvent::MouseButtonPress) {
        back = static_cast<QMouseEvent *>(event)->button() == Qt::BackButton;
    }
    // Only the widget that receives the event reports it, not every parent it passes through.
    if (back && watched->isWidgetType()) {
        emit backRequested();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace t3orb::host
