/*
 * Times the first paint event sent to a device card, using an application-wide filter that removes
 * itself after that one hit.
 */
#include "HomeCardProbe.h"

#include "HostLogging.h"

#include "home/ui/DeviceCard.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QTimer>

namespace t3orb::host {

void logMoment(const char *what) {
    // A timer just started holds the present moment, so its distance from the clock's reference is
    // the current reading, not an elapsed time.
    QElapsedTimer clock;
    clock.start();
    qCDebug(lcHost).noquote() << what << "at" << clock.msecsSinceReference();
}

HomeCardProbe::HomeCardProbe(QObject *parent) : QObject(parent) {
    QCoreApplication::instance()->installEventFilter(this);
}

bool HomeCardProbe::eventFilter(QObject *watched, QEvent *event) {
    if (m_done || event->type() != QEvent::Paint || !qobject_cast<ui::DeviceCard *>(watched))
        return false;
    m_done = true;
    QCoreApplication::instance()->removeEventFilter(this);
    // Queued: the frame reaches the screen once the paint cycle has ended.
    QTimer::singleShot(0, this, [] { logMoment("home card painted"); });
    return false;
}

} // namespace t3orb::host
