/*
 * Tests the queue that sends commands to a HID device one at a time, using simulated mice that
 * echo a tag from each request. Most tests start several requests without waiting, let simulated
 * time run until the last one ends, then compare the replies with the times at which the mouse
 * received and sent its frames. They fix what a caller sees on success, silence, a failed write,
 * an address that cannot be opened and a session that has ended. Transports of one address share a
 * queue, while different devices do not hold each other up.
 */
#include "hid/CommandTransport.h"
#include "hid/HidDeviceHandle.h"

#include "support/EventLoop.h"
#include "support/SimMice.h"

#include <gtest/gtest.h>

using namespace t3orb;
using namespace t3orb::test;
using Frame = sim::SimDevice::Frame;

namespace {

// A request whose third entry tags it; the echo mouse repeats the tag in its reply.
CommandList request(int tag) {
    // Entry 0 is the report id and is not part of the data, so the tag is data byte 2, where the
    // tests read it from the reply.
    return CommandList{0, 0x55, 0x08, tag};
}

QList<Frame> framesOf(const sim::SimDevice &device, Frame::Direction direction) {
    QList<Frame> result;
    for (const Frame &f : device.frames()) {
        if (f.direction == direction)
            result.append(f);
    }
    return result;
}

// Starts a request now and returns where its reply will land.
std::shared_ptr<std::optional<Report>> start(CommandTransport &transport, CommandList command) {
    // Shared between the coroutine and the caller, as either may finish first. An optional without
    // a value means still waiting; one that holds an empty Report means the request ended without
    // a reply.
    auto reply = std::make_shared<std::optional<Report>>();
    // The lambda captures nothing and takes all it needs as parameters, which are kept in the
    // coroutine's frame; captures would die with the temporary lambda at the first suspension. The
    // transport is passed by reference, so it must outlive the request.
    [](CommandTransport &t, CommandList c,
       std::shared_ptr<std::optional<Report>> out) -> QCoro::Task<void> {
        *out = co_await t.sendDeviceData(std::move(c));
    }(transport, std::move(command), reply);
    return reply;
}

} // namespace

// Of the nine entries the first becomes report id 0, and the other eight become data bytes,
// followed by 56 zeros to fill the 64.
TEST(CommandTransport, ANineEntryListReachesTheDeviceAs64DataBytes) {
    SimSession s;
    auto mouse = makeEchoMouse();
    CommandTransport transport(*s.session, s.attach(mouse));

    const Report reply = run(transport.sendDeviceData({0, 0x55, 0x0E, 0x01, 0, 0, 0, 0, 0x09}));

    ASSERT_EQ(mouse->receivedReports().size(), 1);
    const QByteArray sent = mouse->receivedReports()[0];
    EXPECT_EQ(mouse->frames()[0].reportId, 0);
    ASSERT_EQ(sent.size(), 64);
    EXPECT_EQ(sent.left(8), QByteArray::fromHex("550e010000000009"));
    EXPECT_EQ(sent.mid(8), QByteArray(56, 0));
    EXPECT_EQ(reply.left(2), QByteArray::fromHex("aa0e"));
}

TEST(CommandTransport, BackToBackRequestsWaitForTheReplyBeforeTheNextWrite) {
    SimSession s;
    auto mouse = makeEchoMouse(0xA8A4, /*latencyMs=*/30);
    const QString address = s.attach(mouse);
    CommandTransport transport(*s.session, address);

    auto first = start(transport, request(1));
    auto second = start(transport, request(2));
    // Waiting for the second is enough: the queue keeps order, so the first must have ended by
    // then.
    ASSERT_TRUE(spinUntil([&] { return second->has_value(); }));

    ASSERT_TRUE(first->has_value());
    EXPECT_EQ(reportByte(**first, 2), 1);
    EXPECT_EQ(reportByte(**second, 2), 2);
    const auto received = framesOf(*mouse, Frame::Received);
    const auto sent = framesOf(*mouse, Frame::Sent);
    ASSERT_EQ(received.size(), 2);
    EXPECT_GE(received[1].atMs, sent[0].atMs);
    // The mouse takes 30 ms to answer, so a second write that waited for the reply cannot come
    // sooner than that.
    EXPECT_GE(received[1].atMs - received[0].atMs, 30);
    EXPECT_FALSE(transport.commandQueueWrapper().isFlushing);
}

TEST(CommandTransport, ASilentDeviceEndsEveryRequestEmptyAfter500ms) {
    SimSession s;
    auto mouse = makeEchoMouse();
    mouse->faults().silent = true;
    CommandTransport transport(*s.session, s.attach(mouse));
    const qint64 started = s.time.now();

    auto first = start(transport, request(1));
    auto second = start(transport, request(2));
    ASSERT_TRUE(spinUntil([&] { return second->has_value(); }));

    EXPECT_EQ(**first, Report());
    EXPECT_EQ(**second, Report());
    // The second request is written only when the first has timed out, so the total is two full
    // time-outs. Simulated time allows an exact comparison.
    EXPECT_EQ(s.time.now() - started, 2 * HidDeviceHandle::ReadTimeoutMs);
    const auto received = framesOf(*mouse, Frame::Received);
    ASSERT_EQ(received.size(), 2);
    EXPECT_EQ(received[1].atMs - received[0].atMs, HidDeviceHandle::ReadTimeoutMs);
}

TEST(CommandTransport, APauseDelaysTheNextWriteAfterTheReply) {
    SimSession s;
    auto mouse = makeEchoMouse();
    CommandTransport transport(*s.session, s.attach(mouse));

    auto first = start(transport, request(1));
    // The pause takes a place in the queue between the two requests, so it starts when the first
    // has ended and not when it is called.
    [](CommandTransport &t) -> QCoro::Task<void> { co_await t.timeout(100); }(transport);
    auto second = start(transport, request(2));
    ASSERT_TRUE(spinUntil([&] { return second->has_value(); }));

    const auto received = framesOf(*mouse, Frame::Received);
    const auto sent = framesOf(*mouse, Frame::Sent);
    ASSERT_EQ(received.size(), 2);
    // Measured from the mouse's reply, not from the first write, because the pause must follow the
    // reply.
    EXPECT_GE(received[1].atMs - sent[0].atMs, 100);
}

TEST(CommandTransport, TransportsOfOneAddressShareTheHandleAndTheQueue) {
    SimSession s;
    auto mouse = makeEchoMouse(0xA8A5, 30);
    const QString address = s.attach(mouse);
    CommandTransport one(*s.session, address);
    CommandTransport two(*s.session, address);

    // With one handle and one queue per address, two users of the same mouse cannot take each
    // other's replies.
    EXPECT_EQ(one.getHID(), two.getHID());
    EXPECT_EQ(&one.commandQueueWrapper(), &two.commandQueueWrapper());
    EXPECT_EQ(one.getVendorIdId(), 0xA8A5);
    EXPECT_EQ(two.getProductId(), 0x2255);

    auto first = start(one, request(1));
    auto second = start(two, request(2));
    EXPECT_EQ(mouse->receivedReports().size(), 1); // the second waits for the first's reply
    ASSERT_TRUE(spinUntil([&] { return second->has_value(); }));
    EXPECT_EQ(reportByte(**first, 2), 1);
    EXPECT_EQ(reportByte(**second, 2), 2);
}

TEST(CommandTransport, RequestsToTwoDevicesRunIndependently) {
    SimSession s;
    auto slow = makeEchoMouse(0xA8A4, 300);
    auto fast = makeEchoMouse(0xA8A5, 1);
    const QString slowAddress = s.attach(slow);
    const QString fastAddress = s.attach(fast);
    CommandTransport toSlow(*s.session, slowAddress);
    CommandTransport toFast(*s.session, fastAddress);

    // The slow mouse needs 300 ms and the fast one 1 ms, so both fast replies must land while the
    // slow one is still pending. One queue for all devices would hold them back.
    auto slowReply = start(toSlow, request(1));
    auto fastReplies = QList{start(toFast, request(2)), start(toFast, request(3))};
    ASSERT_TRUE(spinUntil([&] { return fastReplies[1]->has_value(); }));

    EXPECT_FALSE(slowReply->has_value());
    ASSERT_TRUE(spinUntil([&] { return slowReply->has_value(); }));
    EXPECT_EQ(reportByte(**slowReply, 2), 1);
}

TEST(CommandTransport, AFailedWriteEndsEmptyAfterTheTimeOutAndTheQueueGoesOn) {
    SimSession s;
    auto mouse = makeEchoMouse();
    mouse->faults().unplugBeforeRequest = 1;
    const QString address = s.attach(mouse);
    CommandTransport transport(*s.session, address);
    const qint64 started = s.time.now();

    // A failed write is not reported to the caller: the request waits out the read time-out and
    // ends empty, just as with a silent device.
    EXPECT_EQ(run(transport.sendDeviceData(request(1))), Report());
    EXPECT_EQ(s.time.now() - started, HidDeviceHandle::ReadTimeoutMs);
    EXPECT_EQ(run(transport.sendDeviceData(request(2))), Report()); // device gone: still no error
}

TEST(CommandTransport, AnUnknownAddressFailsEachRequestWithoutStoppingTheQueue) {
    SimSession s;
    CommandTransport transport(*s.session, QStringLiteral("unknown"));

    // Unlike a failed write, an address that cannot be opened throws, and does so for each
    // request. The queue must end empty and idle, or later requests would never start.
    EXPECT_THROW(run(transport.sendDeviceData(request(1))), HidError);
    EXPECT_THROW(run(transport.getDeviceData(request(2))), HidError);
    EXPECT_FALSE(transport.commandQueueWrapper().isFlushing);
    EXPECT_TRUE(transport.commandQueueWrapper().commandQueue.empty());
}

TEST(CommandTransport, SendCommandWritesOutsideTheQueueAndReportsWriteErrors) {
    SimSession s;
    auto mouse = makeEchoMouse(0xA8A4, 50);
    CommandTransport transport(*s.session, s.attach(mouse));

    auto queued = start(transport, request(1));
    // This call bypasses the queue: it returns once the report is written and brings back no
    // reply. The mouse has therefore received both requests while the first still waits for its
    // answer.
    EXPECT_EQ(run(transport.webhid_send_command(request(2))), "success");
    EXPECT_EQ(mouse->receivedReports().size(), 2); // did not wait for the queued request
    ASSERT_TRUE(spinUntil([&] { return queued->has_value(); }));

    auto broken = makeEchoMouse();
    broken->faults().failOpen = QStringLiteral("denied");
    CommandTransport toBroken(*s.session, s.attach(broken));
    EXPECT_THROW(run(toBroken.webhid_send_command(request(3))), HidError);
}

TEST(CommandTransport, TheQueueOfAnEndedSessionDrainsAtOnceWithoutReachingTheDevice) {
    SimSession s;
    auto mouse = makeEchoMouse();
    mouse->faults().silent = true;
    CommandTransport old(*s.session, s.attach(mouse));
    auto waiting = start(old, request(1));
    [](CommandTransport &t) -> QCoro::Task<void> { co_await t.timeout(100); }(old);
    auto queued = start(old, request(2));
    // Only the first request has reached the mouse; the pause and the second request are still
    // queued behind it.
    ASSERT_EQ(mouse->requestCount(), 1);

    // The screens restart: a new session opens the same mouse while the old queue still holds
    // requests.
    const qint64 ended = s.time.now();
    // The new session is built before the assignment destroys the old one, so for a moment both
    // exist on the same backend.
    s.session = std::make_unique<HidSession>(s.backend);
    mouse->faults().silent = false;
    CommandTransport fresh(*s.session, s.attach(mouse));
    ASSERT_TRUE(spinUntil([&] { return queued->has_value(); }));

    EXPECT_EQ(**waiting, Report());
    EXPECT_EQ(**queued, Report());
    EXPECT_EQ(s.time.now(), ended); // no time-out, no pause: they end at once
    // Still the one request from before the change: the queued one was ended without being
    // written, so it cannot disturb the new session's traffic.
    EXPECT_EQ(mouse->requestCount(), 1);
    EXPECT_EQ(reportByte(run(fresh.sendDeviceData(request(3))), 2), 3);
    EXPECT_EQ(mouse->requestCount(), 2);
    // A direct write on the ended session throws, whereas the requests that were already queued
    // ended with an empty report.
    EXPECT_THROW(run(old.webhid_send_command(request(4))), HidError);
}
