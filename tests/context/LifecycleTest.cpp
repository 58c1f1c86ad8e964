/*
 * Drives a session through location changes, arrivals, unplugging and restarts, and compares what
 * the program believes with the requests the virtual mouse received. Pushing a location with a
 * product name starts the automatic connect. Tests that expect or rule out a restart put an
 * AppSessionHost around the fixture's backend, store and translator; the others use the fixture's
 * own session or none. Connects run while the test waits in spin, spinUntil or run, so a check of
 * their outcome has to follow such a wait. The last two tests exercise the device monitor and the
 * location history without a session.
 */
#include "ContextFixture.h"

#include "context/DeviceMonitor.h"
#include "hid/HidDeviceHandle.h"

#include "support/TestLogging.h"

#include <gtest/gtest.h>

using namespace t3orb;
using namespace t3orb::test;

TEST(Lifecycle, ChoosingAMouseStartsExactlyOneAutomaticConnect) {
    ContextFixture f;
    f.plugMouse();
    DeviceContext &c = f.context();
    ConnectionLifecycle &lifecycle = f.session->lifecycle();

    // The push alone starts the connect; connectMouse is not called here. What changes while it
    // runs must not start another.
    f.session->navigation().push(Navigation::withProductName(QStringLiteral("/"), "T3ORB"));
    EXPECT_EQ(c.deviceName(), "T3ORB");
    EXPECT_TRUE(lifecycle.connectRunning());
    c.setCurrentTab(QStringLiteral("mousedpi"));
    // Two changes of name while the connect is running: away by one trailing space, then back. If
    // either counted as a new choice of mouse, automaticConnects() would end above 1.
    c.setDeviceName(QStringLiteral("T3ORB "));
    c.setDeviceName(QStringLiteral("T3ORB"));

    ASSERT_TRUE(spinUntil([&] { return !lifecycle.connectRunning(); }));
    EXPECT_EQ(lifecycle.automaticConnects(), 1);
    EXPECT_TRUE(c.deviceStatus());
}

TEST(Lifecycle, UnpluggingAnyGrantedDeviceRestartsTheSessionAndKeepsTheStore) {
    ContextFixture f;
    auto mouse = f.plugMouse();
    auto other = f.plugMouse(sim::VirtualMouse::Link::Receiver);
    // The host makes its own sessions, so the fixture's session pointer stays empty. Being
    // declared after the fixture, the host is destroyed first, and the fixture's check of the mice
    // then covers requests sent up to the end.
    AppSessionHost host(f.backend, f.store, f.translator);
    host.session().navigation().push(Navigation::withProductName(QStringLiteral("/"), "T3ORB"));
    // Both conditions are needed: the mouse can be open while the connect sequence is still
    // running, and a request count taken then could go on growing.
    ASSERT_TRUE(spinUntil([&] {
        return host.session().context().deviceStatus() &&
               !host.session().lifecycle().connectRunning();
    }));
    // Worked out before the unplug, because the device id belongs to a context that the restart
    // replaces.
    const QString profilesKey = ProfileStore::storageKey(host.session().context().deviceId());
    ASSERT_TRUE(f.store.value(profilesKey));

    const int requestsBefore = int(mouse->receivedReports().size());
    // The second device goes while the first stays plugged in, so the restart cannot come from
    // losing the first one.
    f.backend.unplug(other.get());
    ASSERT_TRUE(spinUntil([&] { return host.restarts() == 1; }));
    EXPECT_EQ(mouse->receivedReports().size(), requestsBefore); // no new connect on the way out

    // host.session() is asked again and now returns the replacement, which has no location yet and
    // so neither a name nor an open mouse. The profile list outlives the restart because both
    // sessions share the fixture's store.
    EXPECT_FALSE(host.session().context().deviceStatus());
    EXPECT_TRUE(host.session().context().deviceName().isEmpty());
    EXPECT_TRUE(f.store.value(profilesKey));
    EXPECT_FALSE(mouse->opened()); // the old session closed what it opened
}

TEST(Lifecycle, AConnectCutShortByARestartLeavesTheNextSessionAlone) {
    ContextFixture f;
    auto mouse = f.plugMouse();
    auto other = f.plugMouse(sim::VirtualMouse::Link::Receiver);
    mouse->faults().silent = true; // the first connect waits in its device id attempts
    // A button takes four bytes in the table, so button 3 starts at offset 3 * 4 = 12. The first
    // byte is the type, 0x10, which the new session must read back below.
    mouse->state().buttons.replace(12, 4, QByteArray::fromHex("10000500")); // button 3: B
    AppSessionHost host(f.backend, f.store, f.translator);
    const QString location = Navigation::withProductName(QStringLiteral("/"), "T3ORB");
    host.session().navigation().push(location);
    // Long enough for the first id attempt to time out and the second to be sent, but too short
    // for the second to time out as well. That gives exactly two requests.
    spin(HidDeviceHandle::ReadTimeoutMs + 100);
    ASSERT_EQ(mouse->requestCount(), 2); // the second id attempt waits for its reply

    f.backend.unplug(other.get());
    ASSERT_TRUE(spinUntil([&] { return host.restarts() == 1; }));
    // The mouse answers again, and its record of requests is emptied, before the new push. In the
    // other order the new connect could meet the silence too, or its requests could be wiped from
    // the record.
    mouse->faults().silent = false;
    mouse->clearFrames();
    host.session().navigation().push(location); // the user opens the mouse again
    // Taken after the restart; a reference from before it would belong to the ended session.
    DeviceContext &c = host.session().context();
    ASSERT_TRUE(spinUntil(
        [&] { return c.deviceStatus() && !host.session().lifecycle().connectRunning(); }));
    spin(3 * HidDeviceHandle::ReadTimeoutMs); // the old session's retries would be due by now

    // Only the new session's connect reached the mouse, and it got its own replies.
    EXPECT_EQ(commandsReceived(*mouse), (QList<int>{0x52, 0x03, 0x30, 0x08, 0x0E}));
    EXPECT_EQ(c.deviceVersion(), "1.0.5");
    EXPECT_EQ(c.mouseKeys()[3].type, 0x10);
    ASSERT_TRUE(c.mouseConfigInfo());
    EXPECT_EQ(c.mouseConfigInfo()->dpi2_value, 1600);
}

// A slow mouse still owes the old session a reply when a restart opens it again: that late reply,
// and every reply that follows it, must go to the request it answers.
TEST(Lifecycle, ALateReplyToAnEndedSessionIsNotTakenByTheNextOne) {
    ContextFixture f;
    auto mouse = f.plugMouse();
    auto other = f.plugMouse(sim::VirtualMouse::Link::Receiver);
    mouse->setLatencyMs(150);
    AppSessionHost host(f.backend, f.store, f.translator);
    const QString location = Navigation::withProductName(QStringLiteral("/"), "T3ORB");
    host.session().navigation().push(location);
    // Stops as soon as the first request has arrived. With a latency of 150 ms its reply is still
    // outstanding when the other device is unplugged.
    ASSERT_TRUE(spinUntil([&] { return mouse->requestCount() == 1; }));

    f.backend.unplug(other.get());
    ASSERT_TRUE(spinUntil([&] { return host.restarts() == 1; }));
    ASSERT_EQ(mouse->requestCount(), 1); // its reply is still on the way
    mouse->clearFrames();
    host.session().navigation().push(location);
    DeviceContext &c = host.session().context();
    ASSERT_TRUE(spinUntil(
        [&] { return c.deviceStatus() && !host.session().lifecycle().connectRunning(); }));

    // Five commands, each sent once: no request had to be repeated because its reply went
    // elsewhere.
    EXPECT_EQ(commandsReceived(*mouse), (QList<int>{0x52, 0x03, 0x30, 0x08, 0x0E}));
    // These values come from different parts of the connect. If the late reply were taken for the
    // first new request, the later ones would be matched one place off and land in the wrong
    // fields.
    EXPECT_EQ(c.deviceVersion(), "1.0.5");
    ASSERT_TRUE(c.mouseConfigInfo());
    EXPECT_EQ(c.mouseConfigInfo()->dpi2_value, 1600);
    EXPECT_EQ(c.battery(), mouse->state().battery);
}

TEST(Lifecycle, AnArrivalInPairingModeConnectsAndEveryFailedConnectIsLogged) {
    const struct {
        const char *what;
        bool byArrival; // else by the location
        bool layoutKnown;
    } cases[] = {
        {"arrival, known mouse", true, true},
        {"arrival, mouse without a layout", true, false},
        {"location, mouse without a layout", false, false},
    };
    for (const auto &k : cases) {
        ContextFixture f;
        DeviceContext &c = f.context();
        CapturedLog log("t3orb.context");
        // Made by hand, not with plugMouse(), because it must be plugged in later in the arrival
        // cases. The fixture therefore does not know it, and strict mode and the final check of
        // its requests are done here.
        auto mouse = std::make_shared<sim::VirtualMouse>();
        mouse->setStrict(true);
        if (!k.layoutKnown) {
            mouse->state().deviceId = QStringLiteral("NOLAYOUT000001");
            // Done on the signal, so that the fixed id is gone as soon as the context has a
            // connected mouse, before the connect goes on with it.
            QObject::connect(&c, &DeviceContext::connectedMouseChanged, [&c] {
                if (c.connectedMouse())
                    c.connectedMouse()->fixedDeviceId.clear(); // report what the mouse says
            });
        }
        if (k.byArrival) {
            c.setMatchMode(true);
            f.session->navigation().push(Navigation::withProductName("/", "T3ORB"));
            // Lets the connect started by the location end empty-handed first, so that what
            // follows is due to the arrival.
            ASSERT_TRUE(spinUntil([&] { return !f.session->lifecycle().connectRunning(); }));
            EXPECT_FALSE(c.deviceStatus()) << k.what; // nothing to open yet
            f.backend.plug(mouse);
        } else {
            f.backend.plug(mouse);
            f.session->navigation().push(Navigation::withProductName("/", "T3ORB"));
        }
        ASSERT_TRUE(spinUntil([&] { return !commandsReceived(*mouse).isEmpty(); })) << k.what;
        // The first command only shows that a connect has begun. The failing cases have no success
        // to wait for, so a fixed time lets the sequence finish or give up.
        spin(1000);

        EXPECT_TRUE(c.deviceStatus()) << k.what; // a failed sequence leaves the mouse open
        EXPECT_EQ(c.mouseConfigInfo().has_value(), k.layoutKnown) << k.what;
        EXPECT_EQ(log.contains(QStringLiteral("connecting the mouse failed")), !k.layoutKnown)
            << k.what;
        EXPECT_EQ(log.contains(QStringLiteral("NOLAYOUT000001")), !k.layoutKnown) << k.what;
        // The total is one in all three cases, including those where the location found no mouse
        // and the arrival brought it later.
        EXPECT_EQ(f.session->lifecycle().automaticConnects(), 1) << k.what;
        expectWellFormedRequests(*mouse);
    }
}

TEST(Lifecycle, GoingBackToALocationWithoutAMouseReturnsHomeWithoutARestart) {
    ContextFixture f;
    f.plugMouse();
    AppSessionHost host(f.backend, f.store, f.translator);
    AppSession &session = host.session();
    session.navigation().push(Navigation::withProductName(QStringLiteral("/"), "T3ORB"));
    ASSERT_TRUE(spinUntil(
        [&] { return session.context().deviceStatus() && !session.lifecycle().connectRunning(); }));

    // The history holds "/" and then the location with the name, so going back leaves a location
    // that names no mouse.
    EXPECT_TRUE(session.navigation().back());

    EXPECT_FALSE(session.context().deviceStatus());
    EXPECT_TRUE(session.context().deviceName().isEmpty());
    EXPECT_TRUE(session.context().currentTab().isEmpty());
    // Gives a restart that was merely scheduled the time to show up in the count.
    spin(20);
    EXPECT_EQ(host.restarts(), 0);
}

TEST(Lifecycle, TheOnlineWatchFollowsAReceiverMouse) {
    for (auto link : {sim::VirtualMouse::Link::Cable, sim::VirtualMouse::Link::Receiver}) {
        ContextFixture f;
        auto mouse = f.plugMouse(link);
        mouse->state().online = false;
        DeviceContext &c = f.context();
        // Set before the connect. The watch is off without it, as the next test relies on.
        c.features.onlineStatus2_4G = true;
        f.locateMouse();
        ASSERT_TRUE(f.connect());
        const bool receiver = link == sim::VirtualMouse::Link::Receiver;

        // For a cable the condition holds at once, since no overlay is expected there; for a
        // receiver it waits until the overlay is shown.
        ASSERT_TRUE(spinUntil([&] { return !receiver || c.showOfflineOverlay(); }));
        EXPECT_EQ(c.showOfflineOverlay(), receiver);
        mouse->state().online = true;
        mouse->sendOnline();
        spinUntil([&] { return !c.showOfflineOverlay(); }, 1000);
        EXPECT_FALSE(c.showOfflineOverlay());
        if (receiver) {
            EXPECT_TRUE(c.deviceOnlineMap().value(c.connectedMouse()->api.address));
        }
    }
}

TEST(Lifecycle, WithTheWatchOffNoOnlineQueryIsSent) {
    ContextFixture f;
    auto mouse = f.plugMouse(sim::VirtualMouse::Link::Receiver);
    mouse->state().online = false;
    f.locateMouse();
    ASSERT_TRUE(f.connect());
    // Leaves time for a query to go out, since the checks below are about something not happening.
    spin(50);
    EXPECT_FALSE(commandsReceived(*mouse).contains(0xED));
    EXPECT_FALSE(f.context().showOfflineOverlay());
}

TEST(DeviceMonitor, OneStopSilencesEveryHandler) {
    sim::SimBackend backend;
    DeviceMonitor monitor(backend);
    int connects = 0, removes = 0;
    monitor.on(DeviceMonitor::Kind::Connect, [&](const HidDevicePtr &) { ++connects; });
    const quint64 ticket =
        monitor.on(DeviceMonitor::Kind::Remove, [&](const HidDevicePtr &) { ++removes; });
    // One interface, so that each plug and unplug is one event.
    auto mouse = std::make_shared<sim::VirtualMouse>(sim::VirtualMouse::Link::Cable,
                                                     sim::VirtualMouse::UpdatePort::None);

    // Traced through: this plug is not counted; after the start, the unplug gives removes = 1 and
    // the plug connects = 1. The unplug after the stop is not counted. After the second start the
    // Connect handler still works without being registered again, giving connects = 2, and the
    // last unplug finds its handler taken off.
    backend.plug(mouse); // not monitoring yet
    monitor.startMonitoring();
    backend.unplug(mouse.get());
    backend.plug(mouse);
    monitor.stopMonitoring();
    backend.unplug(mouse.get());
    monitor.startMonitoring();
    monitor.off(DeviceMonitor::Kind::Remove, ticket);
    backend.plug(mouse);
    backend.unplug(mouse.get());

    EXPECT_EQ(connects, 2);
    EXPECT_EQ(removes, 1);
}

TEST(Navigation, CarriesTheProductNameEncoded) {
    const QString location = Navigation::withProductName(QStringLiteral("/"), "T3ORB Pro/2 & co");
    EXPECT_EQ(location, "/?productName=T3ORB%20Pro%2F2%20%26%20co");
    EXPECT_EQ(Navigation::productNameOf(location), "T3ORB Pro/2 & co");
    // The parameter is found behind another one, and its percent-encoded bytes are read as UTF-8:
    // E9 BC A0 is one character.
    EXPECT_EQ(Navigation::productNameOf("/?a=1&productName=%E9%BC%A0"), QString::fromUtf8("鼠"));
    // A location without the parameter gives no value at all, which differs from an empty name.
    EXPECT_FALSE(Navigation::productNameOf("/"));
    EXPECT_FALSE(Navigation::productNameOf("/?other=T3ORB"));

    Navigation navigation;
    navigation.push(location);
    // replace() overwrites the newest entry and adds none, so one step back reaches the "/" the
    // history starts with, and a second has nowhere to go.
    navigation.replace("/?productName=X");
    EXPECT_TRUE(navigation.back());
    EXPECT_EQ(navigation.location(), "/");
    EXPECT_FALSE(navigation.back());
}
