// The threads of the real HID path at work together: hidapi's reader thread of the program,
// the fake nodes' file-system thread and the main thread, through many exchanges and an
// unplug in the middle of them. Built from the HID layer's and the fake nodes' own sources, so
// that ThreadSanitizer (the tsan preset) can look at them without the whole program.

#include "hid/HidapiBackend.h"
#include "hid/HidapiDevice.h"
#include "sim/VirtualMouse.h"
#include "sim/hidraw/FakeHidraw.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>

using namespace t3orb;

namespace {

bool waitUntil(const std::function<bool()> &condition, int limitMs = 5000) {
    QDeadlineTimer deadline(limitMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QEventLoop loop;
        QTimer::singleShot(1, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

QByteArray versionQuery() {
    QByteArray request(64, 0);
    request[0] = char(0x55);
    request[1] = char(0x03);
    request[2] = 0x01;
    return request;
}

} // namespace

TEST(RealHidThreads, ManyExchangesThenAnUnplugAmongThem) {
    if (const auto reason = sim::hidraw::privateNamespaceUnavailable())
        GTEST_SKIP() << "no fake hidraw devices: " << reason->toStdString();
    sim::hidraw::FakeHidraw nodes;
    auto mouse = std::make_shared<sim::VirtualMouse>();
    mouse->setLatencyMs(0);
    nodes.plug(mouse);
    HidapiBackend backend;
    HidDevicePtr device;
    for (const HidDevicePtr &candidate : backend.getDevices()) {
        if (candidate->collections() &&
            candidate->collections()->contains(HidCollection{VENDOR_USAGE_PAGE, VENDOR_USAGE}))
            device = candidate;
    }
    ASSERT_TRUE(device);
    device->open();
    int replies = 0;
    QObject::connect(device.get(), &HidDevice::inputReport, [&](const Report &) { ++replies; });

    constexpr int Exchanges = 200;
    for (int i = 1; i <= Exchanges; ++i) {
        device->sendReport(0, versionQuery());
        ASSERT_TRUE(waitUntil([&] { return replies == i; })) << "no reply to request " << i;
    }

    // Writes keep coming while the mouse goes away under the reader.
    mouse->faults().unplugBeforeRequest = mouse->requestCount() + 5;
    int refused = 0;
    for (int i = 0; i < 20; ++i) {
        try {
            device->sendReport(0, versionQuery());
        } catch (const HidError &) {
            ++refused;
        }
        waitUntil([] { return false; }, 2);
    }
    EXPECT_FALSE(nodes.isPlugged(*mouse));
    EXPECT_GT(refused, 0);
    device->close(); // the reader has ended by itself, or ends now
    EXPECT_FALSE(device->opened());
}
