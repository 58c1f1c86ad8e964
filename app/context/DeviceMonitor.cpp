/*
 * Relays device arrivals and removals from the HID backend to the handlers registered for that
 * kind, in the order they were added, while monitoring is on.
 */
#include "DeviceMonitor.h"

namespace t3orb {

DeviceMonitor::DeviceMonitor(HidBackend &backend, QObject *parent)
    : QObject(parent), m_backend(backend) {}

void DeviceMonitor::startMonitoring() {
    m_shouldMonitor = true;
    // Stopping only clears the flag and leaves the connections in place, so connecting again here
    // would deliver each event twice.
    if (m_registered)
        return;
    m_registered = true;
    connect(&m_backend, &HidBackend::deviceConnected, this,
            [this](const HidDevicePtr &device) { deliver(Kind::Connect, device); });
    connect(&m_backend, &HidBackend::deviceDisconnected, this,
            [this](const HidDevicePtr &device) { deliver(Kind::Remove, device); });
}

quint64 DeviceMonitor::on(Kind kind, Handler handler) {
    const quint64 ticket = m_nextTicket++;
    m_handlers.append({ticket, kind, std::move(handler)});
    return ticket;
}

void DeviceMonitor::off(Kind kind, quint64 ticket) {
    m_handlers.removeIf([&](const Entry &e) { return e.kind == kind && e.ticket == ticket; });
}

void DeviceMonitor::deliver(Kind kind, const HidDevicePtr &device) {
    if (!m_shouldMonitor)
        return;
    // A handler may restart the whole session; walk a copy.
    const QList<Entry> handlers = m_handlers;
    // A handler taken off during this walk is still called, as the copy keeps it.
    for (const Entry &e : handlers) {
        if (e.kind == kind && e.handler)
            e.handler(device);
    }
}

} // namespace t3orb
