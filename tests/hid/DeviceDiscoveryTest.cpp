/*
 * Checks how HID devices are classified, filtered and turned into cache entries, and when the
 * chooser takes part. After the table-driven first test, each test builds a SimSession, plugs
 * simulated devices into its backend as granted or not, and drives the discovery coroutines to
 * their end with run(). Where a chooser matters, a scripted coroutine stands in for the user's
 * choice, and it has to be set before the call that may ask for it. Those coroutines mostly
 * capture locals by reference, so the locals must outlive the run() that uses them.
 */
#include "hid/DeviceDiscovery.h"

#include "support/EventLoop.h"
#include "support/SimMice.h"

#include <QUuid>

#include <gtest/gtest.h>

using namespace t3orb;
using namespace t3orb::test;

namespace {

// The optional keeps an empty collection list apart from no list at all; the table below has a row
// for each, and both come out as "unknown".
std::shared_ptr<sim::SimDevice> deviceWith(std::optional<QList<HidCollection>> collections,
                                           int vendorId = 0x1234) {
    return std::make_shared<sim::SimDevice>(
        sim::SimDevice::Identity{vendorId, 0x0001, QStringLiteral("dev"), std::move(collections)});
}

struct Classification {
    const char *what;
    std::optional<QList<HidCollection>> collections;
    int vendorId;
    const char *kind;
    bool passesFilter;
};

} // namespace

TEST(DeviceDiscovery, ClassifiesDevicesAndFiltersTheMouseInterface) {
    // Some rows pin precedence: the first has a vendor collection beside a keyboard one (0x01,
    // 0x06) and still counts as a mouse. The filter is stricter than the kind. Page 0xFF01 and
    // usage 0x10 must meet in one collection, so {0xFF01, 0x01} beside {0xFF02, 0x10} is a mouse
    // but does not pass.
    const Classification cases[] = {
        {"vendor mouse interface beside a keyboard",
         QList<HidCollection>{{0xFF01, 0x10}, {0x01, 0x06}}, 0xA8A4, "mouse", true},
        {"keyboard only", QList<HidCollection>{{0x01, 0x06}}, 0xA8A4, "keyboard", false},
        {"other vendor collection", QList<HidCollection>{{0xFF01, 0x01}, {0xFF02, 0x10}}, 0xA8A4,
         "mouse", false},
        {"vendor page makes a mouse even for keyboard vendors",
         QList<HidCollection>{{0xFF00, 0x01}}, 0xA8A6, "mouse", false},
        {"generic desktop mouse", QList<HidCollection>{{0x01, 0x02}}, 0x1234, "mouse", false},
        {"button page", QList<HidCollection>{{0x09, 0x01}}, 0x1234, "mouse", false},
        {"keyboard page", QList<HidCollection>{{0x07, 0x00}}, 0x1234, "keyboard", false},
        {"gamepad", QList<HidCollection>{{0x01, 0x05}}, 0x1234, "gamepad", false},
        {"joystick", QList<HidCollection>{{0x01, 0x04}}, 0x1234, "joystick", false},
        {"consumer control", QList<HidCollection>{{0x0C, 0x01}}, 0x1234, "unknown", false},
        {"empty collection list", QList<HidCollection>{}, 0x1234, "unknown", false},
        {"no collection list at all", std::nullopt, 0x1234, "unknown", false},
    };
    for (const Classification &c : cases) {
        auto device = deviceWith(c.collections, c.vendorId);
        EXPECT_EQ(DeviceDiscovery::getDeviceType(*device), QString::fromLatin1(c.kind)) << c.what;
        EXPECT_EQ(DeviceDiscovery::passesDeviceFilter(*device), c.passesFilter) << c.what;
    }
}

TEST(DeviceDiscovery, GrantedMiceAreListedWithoutTheChooser) {
    SimSession s;
    auto mouse = makeEchoMouse();
    s.backend.plug(mouse);
    s.backend.plug(deviceWith(QList<HidCollection>{{0x01, 0x06}})); // a keyboard: filtered out
    int chooserCalls = 0;
    // Picks nothing, so an entry in the result can only come from the grant given when the mouse
    // was plugged in.
    s.backend.setChooser([&](HidDeviceList, QList<HidFilter>) -> QCoro::Task<HidDeviceList> {
        ++chooserCalls;
        co_return HidDeviceList{};
    });

    const QList<HidCacheEntry> entries = run(s.session->discovery().devices());

    EXPECT_EQ(chooserCalls, 0);
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries[0]._device, mouse);
    EXPECT_EQ(entries[0].interface, 1);
    EXPECT_EQ(entries[0].vendorId, 0xA8A4);
    EXPECT_EQ(entries[0].productId, 0x2255);
    EXPECT_EQ(entries[0].productName, "T3ORB"); // whatever the device calls itself
}

TEST(DeviceDiscovery, WithNothingGrantedTheChooserIsShownOnceWithTheFilteredCandidates) {
    SimSession s;
    auto wired = makeEchoMouse(0xA8A4);
    auto receiver = makeEchoMouse(0xA8A5);
    s.backend.plug(receiver, /*granted=*/false);
    s.backend.plug(wired, /*granted=*/false);
    // Ungranted like the two mice, but its only collection is 0x01/0x06, so it must be missing
    // from what the chooser is offered.
    s.backend.plug(deviceWith(QList<HidCollection>{{0x01, 0x06}}), false);
    int chooserCalls = 0;
    HidDeviceList offered;
    s.backend.setChooser(
        [&](HidDeviceList candidates, QList<HidFilter>) -> QCoro::Task<HidDeviceList> {
            ++chooserCalls;
            offered = candidates;
            co_return HidDeviceList{receiver};
        });
    const QList<HidFilter> filters{{0xFF01, 0x10, std::nullopt, std::nullopt}};

    const QList<HidCacheEntry> entries = run(s.session->discovery().devices(false, filters));

    EXPECT_EQ(chooserCalls, 1);
    // Candidates keep the order of plugging, not that of the vendor ids: 0xA8A5 comes before
    // 0xA8A4 here.
    EXPECT_EQ(offered, (HidDeviceList{receiver, wired}));
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries[0]._device, receiver);
    // Being offered grants nothing; only the device that the chooser returned gains access.
    EXPECT_TRUE(s.backend.isGranted(*receiver));
    EXPECT_FALSE(s.backend.isGranted(*wired));
}

TEST(DeviceDiscovery, AForcedRequestReturnsEveryGrantedMouseNotOnlyThePickedOne) {
    SimSession s;
    auto granted = makeEchoMouse(0xA8A5);
    auto picked = makeEchoMouse(0xA8A4);
    s.backend.plug(granted);
    s.backend.plug(picked, false);
    s.backend.setChooser([&](HidDeviceList, QList<HidFilter>) -> QCoro::Task<HidDeviceList> {
        co_return HidDeviceList{picked};
    });

    // The argument true forces the chooser. Without it the mouse that is already granted would be
    // listed and nobody asked. The result is a new listing of all grants, not the chooser's
    // answer, hence two entries.
    const QList<HidCacheEntry> entries = run(s.session->discovery().devices(true));

    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[0]._device, granted); // the platform's order
    EXPECT_EQ(entries[1]._device, picked);
}

TEST(DeviceDiscovery, RequestDeviceReturnsThePickWithTheLowestVendorId) {
    SimSession s;
    auto receiver = makeEchoMouse(0xA8A5);
    auto wired = makeEchoMouse(0xA8A4);
    s.backend.plug(receiver, false);
    s.backend.plug(wired, false);
    // The receiver (0xA8A5) stands first on purpose: returning simply the first pick would fail,
    // as the wired mouse (0xA8A4) has the lower vendor id. The chooser reads this list by
    // reference, so clearing it later changes its next answer.
    HidDeviceList picks{receiver, wired};
    s.backend.setChooser(
        [&](HidDeviceList, QList<HidFilter>) -> QCoro::Task<HidDeviceList> { co_return picks; });

    auto first = run(s.session->discovery().requestDevice());
    ASSERT_TRUE(first);
    EXPECT_EQ(first->_device, wired);
    EXPECT_TRUE(s.session->discovery().cacheEntry(first->address)); // every pick is cached

    picks.clear();
    // A chooser closed without a pick gives an empty result, not an exception.
    EXPECT_FALSE(run(s.session->discovery().requestDevice()));
}

TEST(DeviceDiscovery, FailuresGiveAnEmptyList) {
    SimSession s;
    s.backend.plug(makeEchoMouse(), false);
    s.backend.setChooser([](HidDeviceList, QList<HidFilter>) -> QCoro::Task<HidDeviceList> {
        throw HidError(QStringLiteral("refused"));
        // The co_return is never reached, but it makes the lambda a coroutine. Without it the
        // exception would leave the chooser call itself instead of being carried by the returned
        // task.
        co_return HidDeviceList{};
    });
    // The same refusal ends in two ways: devices() turns it into an empty list, while
    // requestDevice() passes the HidError on to its caller.
    EXPECT_TRUE(run(s.session->discovery().devices()).isEmpty());
    EXPECT_THROW(run(s.session->discovery().requestDevice()), HidError);

    s.backend.setListingFails(true);
    EXPECT_TRUE(s.session->discovery().getFilteredDevices().isEmpty());
}

TEST(DeviceDiscovery, TheSameDeviceKeepsItsAddressUntilTheSessionIsRebuilt) {
    SimSession s;
    auto mouse = makeEchoMouse();
    const QString first = s.attach(mouse);
    // value(0) gives a default entry when the list is empty, so a lost mouse shows up as a failed
    // comparison and not as an access out of range.
    const QString second = run(s.session->discovery().devices()).value(0).address;

    EXPECT_EQ(first, second);
    const QUuid key = QUuid::fromString(first);
    EXPECT_FALSE(key.isNull());
    EXPECT_EQ(key.version(), QUuid::Random);

    // The backend, the mouse and its grant stay; only the session is new. The mouse is therefore
    // found again, but under a newly made address, so an address must not be kept beyond its
    // session.
    s.session = std::make_unique<HidSession>(s.backend);
    EXPECT_NE(run(s.session->discovery().devices()).value(0).address, first);
}
