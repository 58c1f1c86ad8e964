#pragma once

#include "hid/HidBackend.h"

#include <QObject>

#include <functional>

namespace t3orb {

// Passes HID arrivals and removals to the "connect" and "remove" handlers while monitoring is
// on. The flag is shared: one stopMonitoring() silences every handler until the next start.
class DeviceMonitor : public QObject {
    Q_OBJECT
public:
    enum class Kind { Connect, Remove };
    using Handler = std::function<void(const HidDevicePtr &)>;

    explicit DeviceMonitor(HidBackend &backend, QObject *parent = nullptr);

    void startMonitoring();
    void stopMonitoring() { m_shouldMonitor = false; }
    bool shouldMonitor() const { return m_shouldMonitor; }

    // Returns a ticket for off().
    quint64 on(Kind kind, Handler handler);
    void off(Kind kind, quint64 ticket);

private:
    void deliver(Kind kind, const HidDevicePtr &device);

    struct Entry {
        quint64 ticket;
        Kind kind;
        Handler handler;
    };
    HidBackend &m_backend;
    QList<Entry> m_handlers;
    quint64 m_nextTicket = 1;
    bool m_shouldMonitor = false;
    bool m_registered = false;
};

} // namespace t3orb
