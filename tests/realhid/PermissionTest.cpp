#include "OpenAsUser.h"
#include "RealHidFixture.h"

#include <gtest/gtest.h>

using namespace t3orb;
using namespace t3orb::test;

// A person without the udev rule: the node is root's, and the program says what to install.
TEST(RealHidPermission, ANodeTheUserMayNotOpenNamesTheUdevRule) {
    SKIP_WITHOUT_FAKE_HIDRAW();
    const uid_t nobody = 65534;
    const struct {
        int mode;
        const char *says;
    } cases[] = {
        {0600, "70-t3orb.rules"}, // without the rule
        {0666, "opened"},         // with it
    };
    for (const auto &c : cases) {
        RealPath path;
        path.plugMouse(sim::VirtualMouse::Link::Cable, c.mode);
        const OpenAttempt attempt = openAsUser(nobody, nobody, CABLE_VENDOR_ID);
        EXPECT_EQ(attempt.exitCode, 0) << attempt.output.toStdString();
        EXPECT_TRUE(attempt.output.contains(QLatin1String(c.says)))
            << "mode " << std::oct << c.mode << ": " << attempt.output.toStdString();
    }
}
