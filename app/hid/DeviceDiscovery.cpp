/*
 * Picks the supported mice out of the HID devices the backend offers and gives each a random
 * address by which it can be looked up later. Devices are classified by the usage pages and usages
 * of their collections, then narrowed to those with one particular vendor collection. devices()
 * opens the backend's chooser when nothing suitable is found or the caller insists, while
 * grantedDevices() never does. Both pass their results through cache(), which fills the table that
 * cacheEntry() reads.
 */
#include "DeviceDiscovery.h"

#include "HidLogging.h"

#include <QPointer>
#include <QUuid>

#include <algorithm>

namespace t3orb {

namespace {

// The device must have collections, which getDeviceType() checks before calling. Any kind other
// than the first three is treated as a joystick.
bool isKind(const HidDevice &device, const QString &kind) {
    using namespace hidusage;
    const auto &collections = *device.collections();
    const quint16 desktopUsage = kind == u"mouse"      ? MOUSE
                                 : kind == u"keyboard" ? KEYBOARD
                                 : kind == u"gamepad"  ? GAMEPAD
                                                       : JOYSTICK;
    for (const HidCollection &c : collections) {
        // On the generic desktop page the usage must match the kind; on the button and keyboard
        // pages the page alone decides.
        if (c.usagePage == GENERIC_DESKTOP) {
            if (c.usage == desktopUsage)
                return true;
        } else if ((kind == u"mouse" && c.usagePage == BUTTON) ||
                   (kind == u"keyboard" && c.usagePage == KEYBOARD_PAGE)) {
            return true;
        }
    }
    // Vendor-defined collections make a mouse, or a keyboard of the two vendors that use them.
    const bool vendorDefined = std::any_of(collections.begin(), collections.end(), [](auto &c) {
        return c.usagePage >= VENDOR_DEFINED_START;
    });
    if (!vendorDefined)
        return false;
    return kind == u"mouse" ||
           (kind == u"keyboard" && (device.vendorId() == 0xA8A6 || device.vendorId() == 0x3837));
}

} // namespace

// Both arguments are ignored, so every device gets the same label.
QString deviceDisplayName(const QString &, const QString &) {
    return QStringLiteral("T3ORB");
}

QString DeviceDiscovery::getDeviceType(const HidDevice &device) {
    if (!device.collections()) {
        qCWarning(lcHid).noquote() << QStringLiteral("设备 ") + device.productName() +
                                          QStringLiteral(" 没有 collections 属性");
        return QStringLiteral("unknown");
    }
    // The first match wins, so the order matters: a device with both a mouse and a keyboard
    // collection counts as a mouse, as does one with nothing but a vendor-defined collection.
    for (const char *kind : {"mouse", "keyboard", "gamepad", "joystick"}) {
        if (isKind(device, QLatin1String(kind)))
            return QLatin1String(kind);
    }
    return QStringLiteral("unknown");
}

bool DeviceDiscovery::passesDeviceFilter(const HidDevice &device) {
    // Has to come first: a device without collections is of type "unknown" and leaves here, before
    // the dereference below.
    if (getDeviceType(device) != u"mouse")
        return false;
    const auto &collections = *device.collections();
    return std::any_of(collections.begin(), collections.end(), [](const HidCollection &c) {
        return c.usagePage == VENDOR_USAGE_PAGE && c.usage == VENDOR_USAGE;
    });
}

HidCacheEntry DeviceDiscovery::cache(const HidDevicePtr &device) {
    // The same device object always gets the same key; a new session makes new keys.
    QString &address = m_addresses[device.get()];
    // Looking up an unknown device created an empty slot; since the variable is a reference, the
    // assignment stores the new address in m_addresses.
    if (address.isEmpty())
        address = QUuid::createUuid().toString(QUuid::WithoutBraces);
    HidCacheEntry entry{device,
                        1,
                        device->vendorId(),
                        device->productId(),
                        address,
                        deviceDisplayName(device->productName(), {})};
    // Caching a device again replaces its entry under the same address instead of adding a second
    // one.
    m_hidCache.insert(entry.address, entry);
    return entry;
}

QCoro::Task<std::optional<HidCacheEntry>> DeviceDiscovery::requestDevice(QList<HidFilter> filters) {
    // This object may be destroyed while the chooser is open; the guard is tested after the wait,
    // before any member is touched.
    QPointer<DeviceDiscovery> self(this);
    HidDeviceList picked = co_await m_backend.requestDevice(std::move(filters));
    if (!self || picked.isEmpty())
        co_return std::nullopt;
    for (const HidDevicePtr &device : picked)
        cache(device);
    // Lowest vendor id first, and the chooser's order kept among equals: with 0xA8A6 and 0x3837
    // picked, the 0x3837 device is returned. The others are cached all the same.
    std::stable_sort(picked.begin(), picked.end(),
                     // A lambda inside a coroutine, which the check takes for the coroutine.
                     // NOLINTNEXTLINE(cppcoreguidelines-avoid-reference-coroutine-parameters)
                     [](auto &a, auto &b) { return a->vendorId() < b->vendorId(); });
    co_return cache(picked.first());
}

// A failing backend gives an empty list, which callers cannot tell from having no suitable device;
// devices() then opens the chooser.
HidDeviceList DeviceDiscovery::getFilteredDevices() {
    HidDeviceList result;
    try {
        for (const HidDevicePtr &device : m_backend.getDevices()) {
            if (passesDeviceFilter(*device))
                result.append(device);
        }
    } catch (const std::exception &e) {
        qCWarning(lcHid) << "listing HID devices failed:" << e.what();
        return {};
    }
    return result;
}

QCoro::Task<QList<HidCacheEntry>> DeviceDiscovery::devices(bool forceRequest,
                                                           QList<HidFilter> filters) {
    QPointer<DeviceDiscovery> self(this);
    HidDeviceList found = getFilteredDevices();
    if (found.isEmpty() || forceRequest) {
        try {
            // The returned entry is not used, because the backend is listed again below. A picked
            // device therefore shows up only if it is listed there and passes the filter, and a
            // cancelled chooser still leaves the devices granted earlier.
            co_await requestDevice(std::move(filters));
        } catch (const std::exception &e) {
            qCWarning(lcHid) << "device chooser failed:" << e.what();
            // Also drops devices found before the chooser was forced open.
            co_return QList<HidCacheEntry>{};
        }
        // requestDevice() returns nothing both for a cancelled choice and for a destroyed object,
        // so the guard is needed here too.
        if (!self)
            co_return QList<HidCacheEntry>{};
        found = getFilteredDevices();
    }
    QList<HidCacheEntry> entries;
    for (const HidDevicePtr &device : found)
        entries.append(cache(device));
    co_return entries;
}

QList<HidCacheEntry> DeviceDiscovery::grantedDevices() {
    QList<HidCacheEntry> entries;
    for (const HidDevicePtr &device : getFilteredDevices())
        entries.append(cache(device));
    return entries;
}

// Looks in the cache only and does not ask the backend, so a hit does not prove that the device is
// still attached. The entry is returned as a copy.
std::optional<HidCacheEntry> DeviceDiscovery::cacheEntry(const QString &address) const {
    auto it = m_hidCache.constFind(address);
    if (it == m_hidCache.constEnd())
        return std::nullopt;
    return *it;
}

} // namespace t3orb
