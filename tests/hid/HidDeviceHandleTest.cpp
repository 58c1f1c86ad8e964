/*
 * Checks how a device handle opens its device, turns lists of integers into reports and pairs
 * writes with reads, along with the byte conversion and inbound buffer it relies on. A handle is
 * built from a session and an address that attach() has made known to discovery. Reports pushed by
 * the simulated mouse pass through the session's InboundReports for that address, to a waiting
 * reader or else into the buffer, and handles of one address share both. The event loop has to be
 * turned with run(), spin() or spinUntil() for them to arrive.
 */
#include "hid/HidDeviceHandle.h"
#include "hid/ByteRule.h"

#include "support/EventLoop.h"
#include "support/SimMice.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

using namespace t3orb;
using namespace t3orb::test;

namespace {

// The command in byte 1 and the tag in byte 2 are what the tests use to tell one report from
// another; the rest stays zero.
QByteArray frame(quint8 command, quint8 tag = 0) {
    QByteArray bytes(64, 0);
    bytes[0] = char(0xAA);
    bytes[1] = char(command);
    bytes[2] = char(tag);
    return bytes;
}

} // namespace

TEST(ByteRule, TakesTheIntegerPartModulo256) {
    // The fraction is cut towards zero before the value wraps into 0..255: -1.5 becomes -1 and
    // then 255. NaN and infinity have no integer part and give 0. 1e12 does not fit a 32-bit int,
    // so it catches a conversion that goes through one; being a multiple of 256, it gives 0.
    const std::pair<double, int> cases[] = {
        {0, 0},
        {255, 255},
        {256, 0},
        {257, 1},
        {-1, 255},
        {-256, 0},
        {3.9, 3},
        {-1.5, 255},
        {65000, 65000 % 256},
        {std::numeric_limits<double>::quiet_NaN(), 0},
        {std::numeric_limits<double>::infinity(), 0},
        {1e12, int(std::fmod(1e12, 256))},
    };
    for (auto [value, byte] : cases)
        EXPECT_EQ(toReportByte(value), byte) << value;
    EXPECT_EQ(toReportByte(-1), 255);
    EXPECT_EQ(toReportByte(0x1234), 0x34);
}

TEST(HidDeviceHandle, BindsToTheCacheEntryAndOpensTheDevice) {
    SimSession s;
    auto mouse = makeEchoMouse(0xA8A5);
    const QString address = s.attach(mouse);

    HidDeviceHandle handle(*s.session, address);

    EXPECT_TRUE(handle.isBound());
    EXPECT_TRUE(mouse->opened());
    EXPECT_EQ(handle.vendorId, 0xA8A5);
    EXPECT_EQ(handle.productId, 0x2255);
    EXPECT_EQ(handle.interface, 1);
    EXPECT_EQ(handle.address, address);
    EXPECT_EQ(handle.productName, "T3ORB");
}

TEST(HidDeviceHandle, WritesOutputReportsByTheByteRule) {
    SimSession s;
    auto mouse = makeEchoMouse();
    HidDeviceHandle handle(*s.session, s.attach(mouse));

    // The first value is the report id and is kept out of the data, so six values make five data
    // bytes. Of these, 256 wraps to 00, while -1 and 0x1FF both become ff.
    handle.hid_write({0, 0x55, 256, -1, 0x1FF, 7});

    ASSERT_EQ(mouse->frames().size(), 1);
    EXPECT_EQ(mouse->frames()[0].reportId, 0);
    EXPECT_EQ(mouse->frames()[0].data, QByteArray::fromHex("5500ffff07"));
}

TEST(HidDeviceHandle, AnUnboundHandleWritesNothingAndFailsReads) {
    SimSession s;
    s.attach(makeEchoMouse());
    HidDeviceHandle handle(*s.session, QStringLiteral("never-discovered"));

    EXPECT_FALSE(handle.isBound());
    EXPECT_EQ(handle.vendorId, -1);
    // An unbound handle drops writes without a word, but reads must throw, both with a callback
    // and as a coroutine.
    EXPECT_NO_THROW(handle.hid_write({0, 1, 2}));
    EXPECT_THROW(handle.read([](const Report &) {}), HidError);
    EXPECT_THROW(run(handle.readP()), HidError);
}

TEST(HidDeviceHandle, AFailedOpenMakesEveryLaterWriteFail) {
    SimSession s;
    auto mouse = makeEchoMouse();
    // Has to be set before the handle is built, because the constructor is what opens the device.
    // The constructor does not throw; the failure shows at each later write, unlike with an
    // unbound handle, whose writes are quietly dropped.
    mouse->faults().failOpen = QStringLiteral("access denied");
    HidDeviceHandle handle(*s.session, s.attach(mouse));

    EXPECT_FALSE(mouse->opened());
    EXPECT_THROW(handle.hid_write({0, 1}), HidError);
    EXPECT_THROW(handle.hid_send_feature_report(3, {3, 1}), HidError);
}

TEST(HidDeviceHandle, FeatureReportsGoOutAndComeBack) {
    SimSession s;
    auto mouse = makeEchoMouse();
    HidDeviceHandle handle(*s.session, s.attach(mouse));

    // The id goes in twice, as the argument and as the first byte, and comes back in neither
    // result. 300 wraps to 0x2c (300 - 256 = 44).
    EXPECT_EQ(handle.hid_send_feature_report(5, {5, 1, 2, 300}), QByteArray::fromHex("01022c"));
    EXPECT_EQ(handle.hid_get_feature_report(5), QByteArray::fromHex("01022c"));
}

TEST(HidDeviceHandle, AReportThatArrivedBeforeTheReadIsNeverItsReply) {
    SimSession s;
    auto mouse = makeEchoMouse();
    HidDeviceHandle handle(*s.session, s.attach(mouse));

    mouse->pushReport(frame(0xFA)); // unasked: buffered, nobody is reading
    // Lets the report reach the buffer first; if it were still on its way when the read begins,
    // the test would not cover an old report.
    spin(20);
    handle.hid_write({0, 0x55, 0x03});

    EXPECT_EQ(run(handle.readP()), frame(0x03));
}

TEST(HidDeviceHandle, AReplyLaterThan500msEndsTheReadEmptyAndIsNobodysReply) {
    SimSession s;
    auto mouse = makeEchoMouse(0xA8A4, /*latencyMs=*/650);
    HidDeviceHandle handle(*s.session, s.attach(mouse));

    const qint64 started = s.time.now();
    handle.hid_write({0, 0x55, 0x08, 0x01, 0, 0, 0, 0, 0, 0x01}); // tag 1 after 650 ms
    EXPECT_EQ(run(handle.readP()), QByteArray());
    // The time-out ends the read with an empty report, not an exception, and exactly at the limit
    // on the session's clock.
    EXPECT_EQ(s.time.now() - started, HidDeviceHandle::ReadTimeoutMs);

    // The read took 500 ms, so 250 more bring the clock to 750, past the reply due at 650.
    spin(250); // the late reply arrives and the timed-out read's reader swallows it
    EXPECT_TRUE(s.session->inboundReports(handle.address)->buffer().empty());
    mouse->setLatencyMs(100);
    handle.hid_write({0, 0x55, 0x08, 0x02});
    // Both requests use command 0x08, so only the tag tells the replies apart; 0x01 here would
    // mean that the late one had been taken for the new one.
    EXPECT_EQ(reportByte(run(handle.readP()), 2), 0x02);
}

TEST(HidDeviceHandle, TwoHandlesOfOneAddressShareTheBufferAndTheWaitingReaders) {
    SimSession s;
    auto mouse = makeEchoMouse();
    const QString address = s.attach(mouse);
    HidDeviceHandle first(*s.session, address);
    HidDeviceHandle second(*s.session, address);
    QList<Report> firstGot, secondGot;

    first.read([&](const Report &r) { firstGot.append(r); });
    second.read([&](const Report &r) { secondGot.append(r); }); // drops the first's reader
    EXPECT_EQ(s.session->inboundReports(address)->waitingReaderCount(), 1u);
    mouse->pushReport(frame(0xED));
    ASSERT_TRUE(spinUntil([&] { return !secondGot.isEmpty(); }));

    EXPECT_TRUE(firstGot.isEmpty());
    // One report uses up a reader. With none waiting now, this report stays in the buffer that
    // both handles see.
    mouse->pushReport(frame(0x13));
    ASSERT_TRUE(spinUntil([&] { return !s.session->inboundReports(address)->buffer().empty(); }));
    EXPECT_EQ(s.session->inboundReports(address)->buffer().front().message, frame(0x13));
}

TEST(HidDeviceHandle, ASecondHandlerReplacesTheFirst) {
    SimSession s;
    auto mouse = makeEchoMouse();
    HidDeviceHandle handle(*s.session, s.attach(mouse));
    int first = 0, second = 0;

    handle.addListeners([&](const Report &) { ++first; });
    handle.addListeners([&](const Report &) { ++second; });
    mouse->pushReport(frame(0xFA));
    ASSERT_TRUE(spinUntil([&] { return second == 1; }));

    EXPECT_EQ(first, 0);
    // The handler sees the report as well as the inbound router.
    EXPECT_EQ(s.session->inboundReports(handle.address)->buffer().size(), 1u);
}

TEST(HidDeviceHandle, FastForwardDropsOnlyOlderReports) {
    InboundReports inbound(std::make_shared<sim::SimClock>());
    inbound.route(frame(1));
    const qint64 arrived = inbound.buffer().front().currTime;

    // The limit is strict: a report stamped exactly at the given time stays, and one millisecond
    // later it goes.
    inbound.fastForward(arrived);
    EXPECT_EQ(inbound.buffer().size(), 1u);
    inbound.fastForward(arrived + 1);
    EXPECT_TRUE(inbound.buffer().empty());
}

TEST(HidDeviceHandle, AHandleOfAnEndedSessionSendsAndReceivesNothing) {
    SimSession s;
    auto mouse = makeEchoMouse();
    auto handle = std::make_shared<HidDeviceHandle>(*s.session, s.attach(mouse));
    int oldHandlerCalls = 0;
    handle->addListeners([&](const Report &) { ++oldHandlerCalls; });
    std::optional<Report> pending;
    // The coroutine holds its own share of the handle, as h is taken by value, so the handle lives
    // until the read ends. out is only a reference, so pending has to outlive the read.
    auto read = [](std::shared_ptr<HidDeviceHandle> h,
                   std::optional<Report> &out) -> QCoro::Task<void> { out = co_await h->readP(); };
    // Nobody awaits the task: a QCoro task starts at once, runs until it has to wait, and is still
    // waiting when the session is replaced below.
    read(handle, pending);

    const qint64 ended = s.time.now();
    s.session = std::make_unique<HidSession>(s.backend);
    // Attached anew because addresses belong to a session; the old handle is not carried over to
    // the new one.
    HidDeviceHandle fresh(*s.session, s.attach(mouse));
    int freshHandlerCalls = 0;
    fresh.addListeners([&](const Report &) { ++freshHandlerCalls; });
    ASSERT_TRUE(spinUntil([&] { return pending.has_value(); }));

    EXPECT_EQ(*pending, Report()); // the waiting read ended empty, without its time-out
    EXPECT_EQ(s.time.now(), ended);
    EXPECT_TRUE(handle->sessionEnded());
    EXPECT_THROW(handle->hid_write({0, 0x55, 0x03}), HidError);
    EXPECT_THROW(handle->hid_send_feature_report(5, {5, 1}), HidError);
    EXPECT_THROW(handle->read([](const Report &) {}), HidError);
    EXPECT_EQ(run(handle->readP()), Report());
    handle->addListeners([&](const Report &) { ++oldHandlerCalls; }); // must not take the slot
    // The refused write and feature report were stopped before they reached the device.
    EXPECT_EQ(mouse->requestCount(), 0);

    mouse->pushReport(frame(0xFA));
    // Waiting for the new handler first gives the zero below its meaning: by then the report has
    // been delivered.
    ASSERT_TRUE(spinUntil([&] { return freshHandlerCalls == 1; }));
    EXPECT_EQ(oldHandlerCalls, 0);
}
