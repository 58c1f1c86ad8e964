/*
 * Checks the hidapi backend against virtual mice that appear as fake hidraw nodes. One test
 * enumerates a cable mouse and a receiver together and compares the raw device list with what a
 * session's discovery keeps of it. The other follows a single exchange from open through request
 * and answer to close, watching it both from the program's side and from the mouse's.
 */
#include "RealHidFixture.h"

#include "hid/HidSession.h"
#include "hid/HidapiDevice.h"
#include "sim/UpdateInterface.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace t3orb;
using namespace t3orb::test;
using Link = sim::VirtualMouse::Link;

namespace {

// Gives the first match, or null when nothing fits. A vendor id is not enough to pick a device,
// because the cable mouse lists two interfaces under the same one. A device without a collection
// list is passed over before the list is read.
HidDevicePtr find(const HidDeviceList &devices, int vendorId, HidCollection collection) {
    for (const HidDevicePtr &device : devices) {
        if (device->vendorId() == vendorId && device->collections() &&
            device->collections()->contains(collection))
            return device;
    }
    return nullptr;
}

} // namespace

TEST(RealHidEnumeration, FindsTheCableMouseTheReceiverAndTheUpdateInterface) {
    SKIP_WITHOUT_FAKE_HIDRAW();
    RealPath path;
    auto cable = path.plugMouse(Link::Cable);
    auto receiver = path.plugMouse(Link::Receiver);
    HidapiBackend backend;

    const HidDeviceList devices = backend.getDevices();
    ASSERT_EQ(devices.size(), 3); // the cable mouse's two interfaces and the receiver's one
    const HidDevicePtr vendor = find(devices, CABLE_VENDOR_ID, {VENDOR_USAGE_PAGE, VENDOR_USAGE});
    const HidDevicePtr update = find(devices, CABLE_VENDOR_ID, {0xFF06, 0x02});
    const HidDevicePtr dongle =
        find(devices, RECEIVER_VENDOR_ID, {VENDOR_USAGE_PAGE, VENDOR_USAGE});
    ASSERT_TRUE(vendor && update && dongle);
    // hidapi also lists the pointer collection nested in the mouse's, as it does for real mice.
    EXPECT_TRUE(vendor->collections()->contains(HidCollection{0x01, 0x02}));
    // The whole list is compared here, so a nested or extra collection on the update interface
    // would fail the test.
    EXPECT_EQ(update->collections(), (QList<HidCollection>{{0xFF06, 0x02}}));
    EXPECT_EQ(vendor->productId(), MOUSE_PRODUCT_ID);
    EXPECT_EQ(vendor->productName(), QStringLiteral("T3ORB Wired"));
    EXPECT_EQ(dongle->productName(), QStringLiteral("T3ORB 2.4G Receiver"));
    EXPECT_EQ(static_cast<HidapiDevice &>(*vendor).path(), path.nodes.nodeOf(*cable).toUtf8());

    // Discovery's filter (vendor collection, the mouse's ids) keeps the two vendor interfaces.
    HidSession session(backend);
    // A discovery that times out becomes an empty list, so the comparison below fails instead of
    // reading an empty optional.
    const QList<HidCacheEntry> mice =
        runWithin(session.discovery().devices()).value_or(QList<HidCacheEntry>{});
    QList<int> vendorIds;
    for (const HidCacheEntry &entry : mice)
        vendorIds.append(entry._device->vendorId());
    // Sorting makes the result independent of enumeration order; the expected list therefore has
    // to be in ascending order.
    std::sort(vendorIds.begin(), vendorIds.end());
    EXPECT_EQ(vendorIds, (QList<int>{CABLE_VENDOR_ID, RECEIVER_VENDOR_ID}));
}

TEST(RealHidEnumeration, OpensTheNodeAndReadsTheMousesAnswer) {
    SKIP_WITHOUT_FAKE_HIDRAW();
    RealPath path;
    auto mouse = path.plugMouse();
    HidapiBackend backend;
    const HidDevicePtr device =
        find(backend.getDevices(), CABLE_VENDOR_ID, {VENDOR_USAGE_PAGE, VENDOR_USAGE});
    ASSERT_TRUE(device);
    device->open();
    // The count comes from the fake nodes, so it shows that the node itself is held open, whatever
    // the device object reports.
    EXPECT_GT(path.nodes.openCount(*mouse), 0);
    QList<Report> replies;
    QObject::connect(device.get(), &HidDevice::inputReport,
                     [&](const Report &report) { replies.append(report); });
    QByteArray request(64, 0);
    request[0] = char(0x55);
    request[1] = char(0x03); // the version query
    request[2] = 0x01;
    device->sendReport(0, request);
    ASSERT_TRUE(waitUntil([&] { return !replies.isEmpty(); }));
    // Exactly one report arrived, and its 64 bytes are those handed over: the report number 0 is
    // not among them.
    EXPECT_EQ(mouse->receivedReports(), (QList<QByteArray>{request}));
    EXPECT_EQ(replies.first().size(), 64);
    // Without the cast, a signed char holding 0xAA would compare as -86 and not as 170.
    EXPECT_EQ(quint8(replies.first()[0]), 0xAA);
    EXPECT_EQ(quint8(replies.first()[1]), 0x03);
    device->close();
    // Polled, so that a node released slightly after close() returns still passes.
    EXPECT_TRUE(waitUntil([&] { return path.nodes.openCount(*mouse) == 0; }));
}
