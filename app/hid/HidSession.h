#pragma once

#include "DeviceDiscovery.h"
#include "InboundReports.h"

#include "base/WorkTracker.h"

#include <QHash>
#include <QObject>

#include <deque>
#include <memory>
#include <variant>

namespace t3orb {

class HidDeviceHandle;
struct CommandQueueWrapper;

// All HID state that lives as long as the program's screens: the device cache, the inbound
// reports, the handle registry and the command queues, each keyed by address. Restarting the
// screens means destroying this object, which closes the devices it opened; tests make their own.
// A session that has ended sends and receives nothing more: its handles refuse to write, its
// waiting reads end empty, so requests still queued or retried drain without touching a device
// that a newer session may have opened again.
class HidSession : public QObject {
    Q_OBJECT
public:
    explicit HidSession(HidBackend &backend, QObject *parent = nullptr);
    ~HidSession() override;

    HidBackend &backend() const { return m_backend; }
    // The backend's clock: the read limit, the queue's pauses, report arrival times.
    const std::shared_ptr<Clock> &clock() const { return m_backend.clock(); }
    DeviceDiscovery &discovery() { return m_discovery; }
    // The session's one owner of work started and not awaited (see WorkTracker).
    WorkTracker &work() { return m_work; }

    // Created empty on first use, never removed.
    std::shared_ptr<InboundReports> inboundReports(const QString &address);
    std::shared_ptr<CommandQueueWrapper> commandQueue(const QString &address);
    // The one handle per address, made on first use.
    std::shared_ptr<HidDeviceHandle> handle(const QString &address);

    // Routes every input report of the opened device to the address's inbound reports, and
    // closes the device when this session ends.
    void routeInputReports(const HidDevicePtr &device, const QString &address);

private:
    HidBackend &m_backend;
    WorkTracker m_work;
    DeviceDiscovery m_discovery;
    QHash<QString, std::shared_ptr<InboundReports>> m_inbound;
    QHash<QString, std::shared_ptr<CommandQueueWrapper>> m_queues;
    QHash<QString, std::shared_ptr<HidDeviceHandle>> m_handles;
    HidDeviceList m_openedDevices;
};

} // namespace t3orb
