/*
 * Narrows the attached devices by the filters, lets the installed chooser pick among them and
 * grants the picks before the caller gets them. Filters are alternatives, while the members set
 * within one filter must all hold. Listing and granting are left to the platform's backend.
 */
#include "HidBackend.h"

namespace t3orb {

namespace {

bool matchesFilter(const HidDevice &device, const HidFilter &filter) {
    if (filter.vendorId && device.vendorId() != *filter.vendorId)
        return false;
    if (filter.productId && device.productId() != *filter.productId)
        return false;
    // With only ids to check, the collections do not matter, so a device without a collection list
    // can match.
    if (!filter.usagePage && !filter.usage)
        return true;
    // Usage page and usage must both hold for one and the same collection.
    for (const HidCollection &c : device.collections().value_or(QList<HidCollection>{})) {
        // A filter for 0xFF01/0x10 refuses a device whose two collections are 0xFF01/0x01 and
        // 0x01/0x10.
        if ((!filter.usagePage || c.usagePage == *filter.usagePage) &&
            (!filter.usage || c.usage == *filter.usage))
            return true;
    }
    return false;
}

} // namespace

HidBackend::HidBackend(std::shared_ptr<Clock> clock, QObject *parent)
    : QObject(parent), m_clock(clock ? std::move(clock) : std::make_shared<SystemClock>()) {}

bool HidBackend::matches(const HidDevice &device, const QList<HidFilter> &filters) {
    if (filters.isEmpty())
        return true;
    return std::any_of(filters.begin(), filters.end(),
                       [&](const HidFilter &f) { return matchesFilter(device, f); });
}

void HidBackend::setChooser(DeviceChooser chooser) {
    m_chooser = std::move(chooser);
}

QCoro::Task<HidDeviceList> HidBackend::requestDevice(QList<HidFilter> filters) {
    HidDeviceList candidates;
    for (const HidDevicePtr &device : attachedDevices()) {
        if (matches(*device, filters))
            candidates.append(device);
    }
    if (!m_chooser)
        co_return HidDeviceList{};
    HidDeviceList picked = co_await m_chooser(candidates, filters);
    for (const HidDevicePtr &device : picked)
        grant(device);
    co_return picked;
}

} // namespace t3orb
