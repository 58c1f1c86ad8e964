#pragma once

#include "SimDevice.h"

#include "hid/HidBackend.h"

namespace t3orb::sim {

// A HID layer made of software devices. Devices can be plugged in granted or not (then only the
// chooser can grant them), unplugged, and the listing itself can be made to fail. Plugged devices
// answer on the backend's clock, so with a simulated clock the whole exchange runs in simulated
// time.
class SimBackend : public HidBackend {
    Q_OBJECT
public:
    explicit SimBackend(std::shared_ptr<Clock> clock = nullptr, QObject *parent = nullptr)
        : HidBackend(std::move(clock), parent) {}

    void plug(const std::shared_ptr<SimDevice> &device, bool granted = true);
    // Unplugs the whole physical device the given interface belongs to.
    void unplug(const SimDevice *device);
    bool isGranted(const HidDevice &device) const;

    void setListingFails(bool fails) { m_listingFails = fails; }

    HidDeviceList getDevices() override;

protected:
    HidDeviceList attachedDevices() override;
    void grant(const HidDevicePtr &device) override;

private:
    friend class SimDevice;
    void unplugInterface(const std::shared_ptr<SimDevice> &device);
    struct Attached {
        std::shared_ptr<SimDevice> device;
        bool granted;
    };
    QList<Attached> m_attached;
    bool m_listingFails = false;
};

} // namespace t3orb::sim
