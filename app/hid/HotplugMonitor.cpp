/*
 * Turns udev events for hidraw nodes into the changed() signal. The constructor builds a chain of
 * context, monitor and notifier and stops at the first step that fails. available() is true only
 * once the notifier exists, which tells the owner whether to expect signals at all. Built without
 * T3ORB_HAVE_UDEV, the class is a stub that is never available.
 */
#include "HotplugMonitor.h"

#include "HidLogging.h"

#ifdef T3ORB_HAVE_UDEV
#include <QSocketNotifier>
#include <libudev.h>
#include <unistd.h>
#endif

namespace t3orb {

#ifdef T3ORB_HAVE_UDEV

struct HotplugMonitor::Private {
    udev *context = nullptr;
    udev_monitor *monitor = nullptr;
    std::unique_ptr<QSocketNotifier> notifier;

    ~Private() {
        // The notifier watches the monitor's descriptor, so it must go before the unref that can
        // close it.
        notifier.reset();
        if (monitor)
            udev_monitor_unref(monitor);
        if (context)
            udev_unref(context);
    }
};

HotplugMonitor::HotplugMonitor() : d(std::make_unique<Private>()) {
    // Without the udev daemon (containers, minimal systems) libudev hands out a monitor that
    // never hears anything, and arrivals and removals would go unnoticed.
    if (::access("/run/udev/control", F_OK) != 0) {
        qCInfo(lcHid) << "the udev daemon is not running; checking for HID devices once a second";
        return;
    }
    d->context = udev_new();
    if (d->context)
        d->monitor = udev_monitor_new_from_netlink(d->context, "udev");
    if (!d->monitor ||
        udev_monitor_filter_add_match_subsystem_devtype(d->monitor, "hidraw", nullptr) < 0 ||
        udev_monitor_enable_receiving(d->monitor) < 0) {
        qCInfo(lcHid) << "udev device events unavailable; checking for HID devices once a second";
        if (d->monitor)
            udev_monitor_unref(std::exchange(d->monitor, nullptr));
        return;
    }
    d->notifier =
        std::make_unique<QSocketNotifier>(udev_monitor_get_fd(d->monitor), QSocketNotifier::Read);
    connect(d->notifier.get(), &QSocketNotifier::activated, this, [this] {
        // The event is taken off the socket although its content is unused; left there, it would
        // keep the notifier firing.
        if (udev_device *device = udev_monitor_receive_device(d->monitor))
            udev_device_unref(device);
        emit changed();
    });
}

bool HotplugMonitor::available() const {
    return d->notifier != nullptr;
}

#else

struct HotplugMonitor::Private {};

HotplugMonitor::HotplugMonitor() : d(std::make_unique<Private>()) {}

bool HotplugMonitor::available() const {
    return false;
}

#endif

// Defaulted here because unique_ptr needs the complete Private to delete it.
HotplugMonitor::~HotplugMonitor() = default;

} // namespace t3orb
