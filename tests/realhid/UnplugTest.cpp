#include "RealHidFixture.h"

#include "keys/KeyTables.h"
#include "profiles/ProfileStore.h"
#include "protocol/MouseProtocol.h"

#include <gtest/gtest.h>

using namespace t3orb;
using namespace t3orb::test;

namespace {

// The program as a person runs it with the mouse on the cable: its session host over the
// hidapi backend, the mouse opened from the home screen.
struct Running {
    RealPath path;
    std::shared_ptr<sim::VirtualMouse> mouse = path.plugMouse();
    HidapiBackend backend;
    Program program{backend};
    std::unique_ptr<AppSessionHost> host;
    const QString location = Navigation::withProductName(QStringLiteral("/"), "T3ORB");

    Running() {
        program.session.reset();
        host = std::make_unique<AppSessionHost>(backend, program.store, program.translator);
    }
    DeviceContext &context() { return host->session().context(); }
    bool open() {
        host->session().navigation().push(location);
        return waitUntil([&] {
            return context().deviceStatus() && !host->session().lifecycle().connectRunning();
        });
    }
};

Macro longMacro() {
    Macro macro{QStringLiteral("long"), 0, {}, {}, {}, {}};
    for (int i = 0; i < 40; ++i) {
        const auto action = i % 2 ? QStringLiteral("keyup") : QStringLiteral("keydown");
        macro.actions.append({QStringLiteral("id"), MacroAction::Key, QStringLiteral("KeyA"),
                              std::nullopt, action, std::nullopt});
    }
    return macro;
}

// Writes the macro image and says when it ended, failed or not.
QCoro::Task<void> writeMacro(std::shared_ptr<MouseProtocol> protocol, bool &ended) {
    const MacroList macros{longMacro()};
    try {
        co_await protocol->setMacro(macros, &keys::macroUsageOfCode);
    } catch (const std::exception &) {
    }
    ended = true;
}

void unplugMidWriteAndReplug() {
    Running r;
    ASSERT_TRUE(r.open());
    const QString profilesKey = ProfileStore::storageKey(r.context().deviceId());
    ASSERT_TRUE(r.program.store.value(profilesKey));
    const QByteArray memoryBefore = r.mouse->state().macroMemory;

    // The cable comes out on the third block of the macro image.
    r.mouse->faults().unplugBeforeRequest = r.mouse->requestCount() + 3;
    const std::shared_ptr<MouseProtocol> protocol = r.context().connectedMouse();
    bool ended = false;
    writeMacro(protocol, ended);
    ASSERT_TRUE(waitUntil([&] { return ended; }, 20000)) << "the write hangs";
    EXPECT_FALSE(r.path.nodes.isPlugged(*r.mouse));

    // The program notices, goes back to its offline state, and keeps what it stored.
    ASSERT_TRUE(waitUntil([&] { return r.host->restarts() == 1; }, 5000))
        << "the removal was not noticed";
    EXPECT_FALSE(r.context().deviceStatus());
    EXPECT_EQ(r.mouse->commits(), 0);
    EXPECT_EQ(r.mouse->state().macroMemory, memoryBefore);
    EXPECT_TRUE(r.program.store.value(profilesKey));

    // Plugged in again, it is found, and opening it runs the whole connect once more.
    r.mouse->faults().unplugBeforeRequest = 0;
    r.mouse->clearFrames();
    r.path.nodes.plug(r.mouse);
    ASSERT_TRUE(r.open()) << "the mouse was not found again";
    EXPECT_EQ(r.mouse->receivedReports().size(), 5);
    EXPECT_EQ(r.context().deviceVersion(), QStringLiteral("1.0.5"));
}

} // namespace

// Arrival and removal reach the program from libudev's monitor where the udev daemon runs, and
// from an enumeration once a second where it does not: both ways, in turn.
TEST(RealHidUnplug, InTheMiddleOfAMacroWriteThenPluggedInAgain) {
    SKIP_WITHOUT_FAKE_HIDRAW();
    for (const bool udevRuns : {true, false}) {
        SCOPED_TRACE(udevRuns ? "told by the udev monitor" : "found by enumerating");
        if (udevRuns && !sim::hidraw::udevMessagesAvailable())
            continue;
        sim::hidraw::setUdevDaemonRunning(udevRuns);
        unplugMidWriteAndReplug();
    }
    sim::hidraw::setUdevDaemonRunning(true);
}

TEST(RealHidUnplug, ASilentMouseTimesOutAsTheVirtualOneDoes) {
    SKIP_WITHOUT_FAKE_HIDRAW();
    auto simulatedMouse = std::make_shared<sim::VirtualMouse>();
    simulatedMouse->faults().silent = true;
    sim::SimBackend simulated;
    simulated.plug(simulatedMouse);
    bool simulatedConnected = true;
    bool simulatedStatus = false;
    {
        Program program(simulated);
        simulatedConnected = program.connect();
        simulatedStatus = program.context().deviceStatus();
    }

    RealPath path;
    auto realMouse = path.plugMouse();
    realMouse->faults().silent = true;
    HidapiBackend backend;
    Program program(backend);
    EXPECT_EQ(program.connect(), simulatedConnected);
    EXPECT_EQ(program.context().deviceStatus(), simulatedStatus);
    EXPECT_FALSE(program.context().mouseConfigInfo()); // nothing was read
    EXPECT_EQ(realMouse->receivedReports(), simulatedMouse->receivedReports());
}
