/*
 * Drops ContextMenu events by returning true, so Qt never delivers them to their receiver.
 */
#include "ContextMenuBlocker.h"

#include <QEvent>

namespace t3orb::host {

bool ContextMenuBlocker::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::ContextMenu)
        return true;
    return QObject::eventFilter(watched, event);
}

} // namespace t3orb::host
