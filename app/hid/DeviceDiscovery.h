#pragma once

#include "HidBackend.h"

#include <QCoroTask>
#include <QHash>
#include <QObject>

#include <memory>
#include <optional>

namespace t3orb {

// What discovery remembers of one device under its address key.
struct HidCacheEntry {
    HidDevicePtr _device;
    int interface = 1;
    int vendorId = -1;
    int productId = -1;
    QString address;
    QString productName;
};

// Finds the mouse among the devices the program may use and keeps the device cache. One per
// session: a restart starts with an empty cache and new address keys. A QObject so that a chooser
// still open when the session ends finds it gone (QPointer).
class DeviceDiscovery : public QObject {
    Q_OBJECT
public:
    explicit DeviceDiscovery(HidBackend &backend) : m_backend(backend) {}

    // "unknown", "mouse", "keyboard", "gamepad" or "joystick".
    static QString getDeviceType(const HidDevice &device);
    // True for a mouse with the vendor collection (usage page 0xFF01, usage 0x10).
    static bool passesDeviceFilter(const HidDevice &device);

    // Shows the chooser, caches every picked device and returns the picked one with the lowest
    // vendor id; nothing when none was picked. Errors of the chooser reach the caller.
    QCoro::Task<std::optional<HidCacheEntry>> requestDevice(QList<HidFilter> filters = {});
    // The granted devices that pass the device filter; empty when the platform fails.
    HidDeviceList getFilteredDevices();
    // The granted mice as fresh cache entries, without asking anyone: what a screen lists when
    // the user did nothing.
    QList<HidCacheEntry> grantedDevices();
    // The granted mice as fresh cache entries; asks the chooser first when there are none or
    // when forceRequest is set.
    QCoro::Task<QList<HidCacheEntry>> devices(bool forceRequest = false,
                                              QList<HidFilter> filters = {});

    std::optional<HidCacheEntry> cacheEntry(const QString &address) const;
    HidBackend &backend() const { return m_backend; }

private:
    HidCacheEntry cache(const HidDevicePtr &device);

    HidBackend &m_backend;
    QHash<QString, HidCacheEntry> m_hidCache;
    // Address keys by device object. Cache entries keep their devices alive, so a key's device
    // object is never freed and its pointer never reused while this discovery lives.
    QHash<const HidDevice *, QString> m_addresses;
};

// The display name of every mouse, whatever name or id it reports.
QString deviceDisplayName(const QString &productName, const QString &deviceId);

} // namespace t3orb
