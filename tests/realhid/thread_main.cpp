// The reader-thread test's own main: the private namespace first, before any thread.

#include "sim/hidraw/FakeSystem.h"

#include <QCoreApplication>
#include <QLoggingCategory>

#include <gtest/gtest.h>

#include <cstring>

int main(int argc, char **argv) {
    bool listing = false; // test discovery at build time needs no devices
    for (int i = 1; i < argc; ++i)
        listing = listing || std::strcmp(argv[i], "--gtest_list_tests") == 0;
    if (!listing)
        t3orb::sim::hidraw::enterPrivateDeviceNamespace();
    if (qEnvironmentVariableIntValue("T3ORB_LOG") == 0)
        QLoggingCategory::setFilterRules(QStringLiteral("t3orb.*=false"));
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
