/*
 * Keeps one device object per interface path in step with what hidapi lists. refresh() enumerates,
 * drops the paths that are gone, makes objects for new ones and queues the removal and arrival
 * signals. It runs for device listings as well as on hotplug changes, or once a second without a
 * hotplug monitor, so whichever comes first finds a change and announces it. A device that stays
 * listed keeps its object, which code that keys on the pointer needs.
 */
#include "HidapiBackend.h"

#include "HidLogging.h"
#include "HidapiDevice.h"
#include "HotplugMonitor.h"

#include <QMap>

#include <hidapi.h>

namespace t3orb {

namespace {

constexpr int PollIntervalMs = 1000;
// udev announces a node before its permissions are applied; look a moment later.
constexpr int HotplugSettleMs = 100;

struct InterfaceInfo {
    int vendorId = -1;
    int productId = -1;
    QString productName;
    QList<HidCollection> collections;
};

// hidapi lists one entry per top-level collection on some platforms and one per interface on
// others; gather them per interface path.
QMap<QByteArray, InterfaceInfo> enumerateInterfaces() {
    QMap<QByteArray, InterfaceInfo> interfaces;
    hid_device_info *list = hid_enumerate(0, 0);
    for (hid_device_info *info = list; info; info = info->next) {
        if (!info->path)
            continue;
        // A path listed first with 0x01/0x02 and again with 0xFF01/0x10 becomes one interface with
        // both collections.
        InterfaceInfo &entry = interfaces[QByteArray(info->path)];
        entry.vendorId = info->vendor_id;
        entry.productId = info->product_id;
        if (info->product_string)
            entry.productName = QString::fromWCharArray(info->product_string);
        const HidCollection collection{info->usage_page, info->usage};
        if (!entry.collections.contains(collection))
            entry.collections.append(collection);
    }
    hid_free_enumeration(list);
    return interfaces;
}

} // namespace

HidapiBackend::HidapiBackend(QObject *parent)
    : HidBackend(nullptr, parent), m_hotplug(std::make_unique<HotplugMonitor>()) {
    if (hid_init() != 0)
        qCWarning(lcHid) << "hidapi could not start; no HID devices will be found";
    refresh(false); // what is attached at start is there already, not arriving
    if (m_hotplug->available()) {
        connect(m_hotplug.get(), &HotplugMonitor::changed, this,
                [this] { QTimer::singleShot(HotplugSettleMs, this, [this] { refresh(); }); });
    } else {
        connect(&m_poll, &QTimer::timeout, this, [this] { refresh(); });
        m_poll.start(PollIntervalMs);
    }
}

HidapiBackend::~HidapiBackend() {
    // Done before hid_exit(), so that devices nobody else holds close their handles while hidapi
    // is still running.
    m_devices.clear();
    hid_exit();
}

HidDeviceList HidapiBackend::getDevices() {
    return refresh();
}

HidDeviceList HidapiBackend::attachedDevices() {
    return refresh();
}

HidDeviceList HidapiBackend::refresh(bool announce) {
    const QMap<QByteArray, InterfaceInfo> interfaces = enumerateInterfaces();
    HidDeviceList removed;
    for (auto it = m_devices.begin(); it != m_devices.end();) {
        if (!interfaces.contains(it.key())) {
            // The cast holds because the map is filled only with HidapiDevice objects, further
            // down.
            static_cast<HidapiDevice *>(it.value().get())->markRemoved();
            removed.append(it.value());
            it = m_devices.erase(it);
        } else {
            ++it;
        }
    }
    HidDeviceList current;
    HidDeviceList added;
    // Walks the sorted map, not the m_devices hash, so the list comes in path order.
    for (auto it = interfaces.begin(); it != interfaces.end(); ++it) {
        // An unknown path gets a null entry here, which marks it as new.
        HidDevicePtr &device = m_devices[it.key()];
        if (!device) {
            device = std::make_shared<HidapiDevice>(it.key(), it->vendorId, it->productId,
                                                    it->productName, it->collections);
            added.append(device);
        }
        current.append(device);
    }
    // The map is updated by now, so changes found by a silent call are not announced later either.
    if (!announce)
        return current;
    // Announced from the event loop, so that no listener runs inside a caller's enumeration.
    for (const HidDevicePtr &device : removed)
        QMetaObject::invokeMethod(
            this, [this, device] { emit deviceDisconnected(device); }, Qt::QueuedConnection);
    for (const HidDevicePtr &device : added)
        QMetaObject::invokeMethod(
            this, [this, device] { emit deviceConnected(device); }, Qt::QueuedConnection);
    return current;
}

} // namespace t3orb
