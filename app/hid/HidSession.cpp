#include "HidSession.h"

#include "CommandTransport.h"
#include "HidDeviceHandle.h"
#include "HidLogging.h"

namespace t3orb {

HidSession::HidSession(HidBackend &backend, QObject *parent)
    : QObject(parent), m_backend(backend), m_discovery(backend) {}

HidSession::~HidSession() {
    // Ended before the devices close, so no read is left waiting for a report that only a
    // later session could receive.
    for (const auto &inbound : std::as_const(m_inbound))
        inbound->endReads();
    for (const HidDevicePtr &device : m_openedDevices) {
        QObject::disconnect(device.get(), nullptr, this, nullptr);
        device->setInputReportHandler(nullptr);
        try {
            device->close();
        } catch (const std::exception &e) {
            qCWarning(lcHid) << "closing HID device failed:" << e.what();
        }
    }
}

std::shared_ptr<InboundReports> HidSession::inboundReports(const QString &address) {
    auto &slot = m_inbound[address];
    if (!slot)
        slot = std::make_shared<InboundReports>(clock());
    return slot;
}

std::shared_ptr<CommandQueueWrapper> HidSession::commandQueue(const QString &address) {
    auto &slot = m_queues[address];
    if (!slot)
        slot = std::make_shared<CommandQueueWrapper>();
    return slot;
}

std::shared_ptr<HidDeviceHandle> HidSession::handle(const QString &address) {
    auto &slot = m_handles[address];
    if (!slot)
        slot = std::make_shared<HidDeviceHandle>(*this, address);
    return slot;
}

void HidSession::routeInputReports(const HidDevicePtr &device, const QString &address) {
    if (!m_openedDevices.contains(device))
        m_openedDevices.append(device);
    // A device opened again (after it went away and came back) must not route each report twice.
    disconnect(device.get(), &HidDevice::inputReport, this, nullptr);
    connect(device.get(), &HidDevice::inputReport, this,
            [inbound = inboundReports(address)](const Report &report) { inbound->route(report); });
}

} // namespace t3orb
