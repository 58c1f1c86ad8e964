// The real HID path's tests run among fake hidraw devices in a private mount namespace, which
// the kernel grants only to a process without threads: it is made here, before anything else.
// Started as "--open-as-user VENDOR-ID", the binary instead finds and opens that mouse
// (as the user PermissionTest.cpp starts it as) and prints what the program tells.

#include "OpenAsUser.h"

#include "sim/hidraw/FakeHidraw.h"
#include "support/TestLogging.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <cstring>

int main(int argc, char **argv) {
    if (argc == 3 && std::strcmp(argv[1], t3orb::test::OpenAsUserFlag) == 0)
        return t3orb::test::openAsUserChild(argv[2]);
    bool listing = false; // test discovery at build time needs no devices
    for (int i = 1; i < argc; ++i)
        listing = listing || std::strcmp(argv[i], "--gtest_list_tests") == 0;
    if (!listing)
        t3orb::sim::hidraw::enterPrivateDeviceNamespace({.udevMessages = true});
    t3orb::test::quietProgramLogs();
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
