#pragma once

#include "HidDevice.h"
#include "base/Clock.h"

#include <QCoroTask>
#include <QObject>

#include <functional>
#include <memory>

namespace t3orb {

// Asks the user which of the candidate devices the program may use. The candidates are the
// attached devices that pass the filters; the answer is the devices the user picked (possibly
// none). It may throw to report that the chooser could not be shown.
using DeviceChooser =
    std::function<QCoro::Task<HidDeviceList>(HidDeviceList candidates, QList<HidFilter> filters)>;

// The platform's HID layer: which devices the program may use, the chooser that grants more,
// and device arrival and removal. Implementations: hidapi (real devices) and the virtual mouse.
class HidBackend : public QObject {
    Q_OBJECT
public:
    // The devices the program may use, in the platform's order. Throws HidError when the
    // platform cannot list them.
    virtual HidDeviceList getDevices() = 0;

    // Shows the chooser with the attached devices that pass the filters and grants what the
    // user picked. Errors of the chooser reach the caller.
    QCoro::Task<HidDeviceList> requestDevice(QList<HidFilter> filters);

    // Until a screen installs its own, the chooser picks nothing.
    void setChooser(DeviceChooser chooser);

    static bool matches(const HidDevice &device, const QList<HidFilter> &filters);

    // The time that sessions over this backend run on: their read limits, pauses and report
    // arrival times. The system clock, unless the backend was made with another.
    const std::shared_ptr<Clock> &clock() const { return m_clock; }

signals:
    void deviceConnected(const t3orb::HidDevicePtr &device);
    void deviceDisconnected(const t3orb::HidDevicePtr &device);

protected:
    explicit HidBackend(std::shared_ptr<Clock> clock = nullptr, QObject *parent = nullptr);

    // Every device attached now, granted or not.
    virtual HidDeviceList attachedDevices() = 0;
    // Makes a device picked in the chooser part of getDevices(). Platforms where every attached
    // device is usable need do nothing.
    virtual void grant(const HidDevicePtr &device) { Q_UNUSED(device); }

private:
    std::shared_ptr<Clock> m_clock;
    DeviceChooser m_chooser;
};

} // namespace t3orb
