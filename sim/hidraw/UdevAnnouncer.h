#pragma once

#include <QByteArray>

namespace t3orb::sim::hidraw {

// Announces a hidraw node's arrival or removal the way the udev daemon does, on the netlink
// group that libudev's monitors listen to. Only inside the private network namespace of
// NamespaceOptions::udevMessages, so that nothing outside hears of the fake devices.
class UdevAnnouncer {
public:
    UdevAnnouncer();
    ~UdevAnnouncer();
    UdevAnnouncer(const UdevAnnouncer &) = delete;
    UdevAnnouncer &operator=(const UdevAnnouncer &) = delete;

    bool usable() const { return m_socket >= 0; }
    // `devpath`: the node's folder below /sys; `action`: "add" or "remove".
    void announce(const QByteArray &action, const QByteArray &devpath, int major, int minor);

private:
    int m_socket = -1;
    quint64 m_sequence = 0;
};

} // namespace t3orb::sim::hidraw
