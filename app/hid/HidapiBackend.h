#pragma once

#include "HidBackend.h"

#include <QHash>
#include <QTimer>

#include <memory>

namespace t3orb {

class HotplugMonitor;

// Real HID devices through hidapi: one device per interface path, with all its top-level
// collections. Every attached device counts as granted: the operating system's permissions
// (the udev rule on Linux) decide what can be opened.
class HidapiBackend : public HidBackend {
    Q_OBJECT
public:
    explicit HidapiBackend(QObject *parent = nullptr);
    ~HidapiBackend() override;

    HidDeviceList getDevices() override;

protected:
    HidDeviceList attachedDevices() override;

private:
    // Enumerates and (when asked) announces arrivals and removals since the last enumeration.
    HidDeviceList refresh(bool announce = true);

    QHash<QByteArray, HidDevicePtr> m_devices; // by interface path
    std::unique_ptr<HotplugMonitor> m_hotplug;
    QTimer m_poll;
};

} // namespace t3orb
