/*
 * Builds a session's objects in dependency order and swaps the whole session for a new one on
 * request. A request travels from the lifecycle through the session's signal to the host, which
 * puts the swap off to the event loop. Listeners hear sessionEnding while the old session still
 * exists, and sessionReplaced once the new one is in place.
 */
#include "AppSession.h"

#include "ConnectionLifecycle.h"
#include "DeviceContext.h"
#include "DeviceMonitor.h"
#include "Navigation.h"

#include "hid/HidSession.h"

#include <QTimer>

namespace t3orb {

AppSession::AppSession(HidBackend &backend, LocalStore &store, Translator &translator,
                       QObject *parent)
    : QObject(parent), m_hid(std::make_unique<HidSession>(backend)),
      m_monitor(std::make_unique<DeviceMonitor>(backend)),
      m_navigation(std::make_unique<Navigation>()),
      m_context(std::make_unique<DeviceContext>(*m_hid, store, translator, *m_navigation)),
      m_lifecycle(std::make_unique<ConnectionLifecycle>(*m_context, *m_monitor, *m_navigation)) {
    connect(m_lifecycle.get(), &ConnectionLifecycle::restartRequested, this,
            &AppSession::restartRequested);
}

WorkTracker &AppSession::work() {
    return m_hid->work();
}

// Members go in reverse order: the lifecycle and the context before the HID session closes the
// devices they used.
AppSession::~AppSession() = default;

AppSessionHost::AppSessionHost(HidBackend &backend, LocalStore &store, Translator &translator,
                               QObject *parent)
    : QObject(parent), m_backend(backend), m_store(store), m_translator(translator) {
    start();
}

AppSessionHost::~AppSessionHost() {
    if (m_session)
        emit sessionEnding(*m_session);
}

void AppSessionHost::start() {
    m_session = std::make_unique<AppSession>(m_backend, m_store, m_translator);
    connect(m_session.get(), &AppSession::restartRequested, this, [this] {
        if (m_restartPending)
            return;
        m_restartPending = true;
        QTimer::singleShot(0, this, &AppSessionHost::restart);
    });
}

void AppSessionHost::restart() {
    // Cleared before the new session exists, so that a request it makes, even during
    // sessionReplaced, schedules another restart.
    m_restartPending = false;
    emit sessionEnding(*m_session);
    // Destroyed before start() runs: its assignment alone would build the new session while the
    // old one still lived on the same backend.
    m_session.reset();
    ++m_restarts;
    start();
    emit sessionReplaced(*m_session);
}

} // namespace t3orb
