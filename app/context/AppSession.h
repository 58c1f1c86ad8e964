#pragma once

#include <QObject>

#include <memory>

namespace t3orb {

class ConnectionLifecycle;
class DeviceContext;
class DeviceMonitor;
class HidBackend;
class HidSession;
class LocalStore;
class Navigation;
class Translator;
class WorkTracker;

// Everything the program holds in memory while its screens run: the HID session (device cache,
// handles, queues, report buffers), the device monitor, the location, the device context and
// the connection lifecycle. Restarting the screens destroys it and makes a new one; the local
// store, the translator and the HID backend live on outside it.
class AppSession : public QObject {
    Q_OBJECT
public:
    AppSession(HidBackend &backend, LocalStore &store, Translator &translator,
               QObject *parent = nullptr);
    ~AppSession() override;

    HidSession &hid() { return *m_hid; }
    DeviceMonitor &monitor() { return *m_monitor; }
    Navigation &navigation() { return *m_navigation; }
    DeviceContext &context() { return *m_context; }
    ConnectionLifecycle &lifecycle() { return *m_lifecycle; }
    // The one owner of the session's work started and not awaited (it lives in the HID session,
    // whose command queues use it too).
    WorkTracker &work();

    // Drops everything held in memory and starts the screens again at home (from the event
    // loop, once however often it is asked).
    void requestRestart() { emit restartRequested(); }

signals:
    // The session asks to be replaced by a fresh one at the home screen.
    void restartRequested();

private:
    std::unique_ptr<HidSession> m_hid;
    std::unique_ptr<DeviceMonitor> m_monitor;
    std::unique_ptr<Navigation> m_navigation;
    std::unique_ptr<DeviceContext> m_context;
    std::unique_ptr<ConnectionLifecycle> m_lifecycle;
};

// Owns the current session and replaces it when it asks, from the event loop, so that nothing
// of the old session is still on the call stack when it goes.
class AppSessionHost : public QObject {
    Q_OBJECT
public:
    AppSessionHost(HidBackend &backend, LocalStore &store, Translator &translator,
                   QObject *parent = nullptr);
    ~AppSessionHost() override;

    AppSession &session() { return *m_session; }
    int restarts() const { return m_restarts; }

signals:
    // The session is about to go (a restart, or the host's own end): screens built on it let go.
    void sessionEnding(t3orb::AppSession &session);
    // A new session is in place; screens rebuild from it.
    void sessionReplaced(t3orb::AppSession &session);

private:
    void start();
    void restart();

    HidBackend &m_backend;
    LocalStore &m_store;
    Translator &m_translator;
    std::unique_ptr<AppSession> m_session;
    int m_restarts = 0;
    bool m_restartPending = false;
};

} // namespace t3orb
