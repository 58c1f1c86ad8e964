/*
 * Keeps one list of attached software devices, each with its granted flag, and answers listing and
 * permission queries from it. Plugging ties a device to this backend and its clock, then does the
 * same for its further interfaces. Unplugging takes the whole group out again, main device first.
 */
#include "SimBackend.h"

namespace t3orb::sim {

void SimBackend::plug(const std::shared_ptr<SimDevice> &device, bool granted) {
    device->m_backend = this;
    device->m_clock = clock();
    // Listed before the signal, so a slot that asks for the devices already finds this one.
    m_attached.append({device, granted});
    emit deviceConnected(device);
    for (const std::shared_ptr<SimDevice> &other : device->interfaces())
        plug(other, granted);
}

void SimBackend::unplug(const SimDevice *which) {
    // A device goes away as a whole, whichever of its interfaces noticed.
    while (which->m_owner)
        which = which->m_owner;
    auto it = std::find_if(m_attached.begin(), m_attached.end(),
                           [&](const Attached &a) { return a.device.get() == which; });
    if (it == m_attached.end())
        return;
    // This copy keeps the device alive once its list entry is erased.
    const std::shared_ptr<SimDevice> device = it->device;
    m_attached.erase(it);
    device->close();
    device->m_backend = nullptr;
    emit deviceDisconnected(device);
    for (const std::shared_ptr<SimDevice> &other : device->interfaces())
        unplugInterface(other);
}

// Works on one interface without climbing to the owner: unplug() would climb to the main device,
// no longer find it in the list and stop.
void SimBackend::unplugInterface(const std::shared_ptr<SimDevice> &device) {
    auto it = std::find_if(m_attached.begin(), m_attached.end(),
                           [&](const Attached &a) { return a.device == device; });
    if (it == m_attached.end())
        return;
    m_attached.erase(it);
    device->close();
    device->m_backend = nullptr;
    emit deviceDisconnected(device);
}

bool SimBackend::isGranted(const HidDevice &device) const {
    return std::any_of(m_attached.begin(), m_attached.end(),
                       [&](const Attached &a) { return a.device.get() == &device && a.granted; });
}

HidDeviceList SimBackend::getDevices() {
    if (m_listingFails)
        throw HidError(QStringLiteral("listing devices failed"));
    HidDeviceList devices;
    for (const Attached &a : m_attached) {
        if (a.granted)
            devices.append(a.device);
    }
    return devices;
}

// Includes devices not granted, and the simulated listing failure does not apply.
HidDeviceList SimBackend::attachedDevices() {
    HidDeviceList devices;
    for (const Attached &a : m_attached)
        devices.append(a.device);
    return devices;
}

void SimBackend::grant(const HidDevicePtr &device) {
    for (Attached &a : m_attached) {
        if (a.device == device)
            a.granted = true;
    }
}

} // namespace t3orb::sim
