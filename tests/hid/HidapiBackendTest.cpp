#include "hid/HidapiBackend.h"
#include "hid/HidSession.h"

#include "support/EventLoop.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace t3orb;
using namespace t3orb::test;

TEST(HidapiBackend, EnumeratesWithoutErrorsAndFindsNothingWithoutHidNodes) {
    HidapiBackend backend;
    HidSession session(backend);

    HidDeviceList devices;
    EXPECT_NO_THROW(devices = backend.getDevices());
    const QList<HidCacheEntry> mice = run(session.discovery().devices());

    const bool machineHasHidNodes = !QDir(QStringLiteral("/dev"))
                                         .entryList({QStringLiteral("hidraw*")}, QDir::System)
                                         .isEmpty();
    if (!machineHasHidNodes) {
        EXPECT_TRUE(devices.isEmpty());
        EXPECT_TRUE(mice.isEmpty());
    }
    for (const HidDevicePtr &device : devices)
        EXPECT_TRUE(device->collections().has_value());
}
