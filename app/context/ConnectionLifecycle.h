#pragma once

#include "DeviceMonitor.h"

#include "hid/HidTypes.h"

#include <QObject>

namespace t3orb {

class DeviceContext;
class Navigation;

// What the root screen decides without drawing: it opens the chosen mouse automatically (one
// connect at a time), restarts the session when a granted device goes away, and follows the
// location and the history.
class ConnectionLifecycle : public QObject {
    Q_OBJECT
public:
    ConnectionLifecycle(DeviceContext &context, DeviceMonitor &monitor, Navigation &navigation,
                        QObject *parent = nullptr);
    ~ConnectionLifecycle() override;

    // The mouse over its cable and behind its receiver.
    static QList<HidFilter> deviceFilters();

    bool connectRunning() const { return m_running; }
    // Times the automatic connect started, for the curious (tests).
    int automaticConnects() const { return m_automaticConnects; }

signals:
    // Every in-memory state is to be dropped and the screens start again at home.
    void restartRequested();

private:
    void evaluateAutomaticConnect();
    void onDeviceRemoved();
    void onDeviceArrived();
    void followLocation();
    void onHistoryPopped();

    DeviceContext &m_context;
    DeviceMonitor &m_monitor;
    Navigation &m_navigation;
    bool m_running = false;
    bool m_restarting = false;
    int m_automaticConnects = 0;
    quint64 m_removeTicket = 0;
    quint64 m_connectTicket = 0;
};

} // namespace t3orb
