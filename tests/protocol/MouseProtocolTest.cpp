/*
 * Checks the protocol layer against simulated mice: how incoming reports reach named listeners,
 * and how queries retry, time out and clean up after themselves. A test opens a session, attaches
 * a device and builds a protocol object on the address that attaching returned; queries are
 * coroutines which run drives to their end. Reports reach listeners either through a direct call
 * of dispatch or through the device and the event loop. Scripted devices hand out prepared replies
 * in order, so the number of requests shows how often a query asked.
 */
#include "protocol/MouseProtocol.h"
#include "keys/KeyTables.h"

#include "hid/HidDeviceHandle.h"

#include "support/EventLoop.h"
#include "support/SimMice.h"

#include <gtest/gtest.h>

using namespace t3orb;
using namespace t3orb::test;

namespace {

// Unlike a fixed reply builder, this one takes the marker too, because dispatch chooses by marker
// and command together: pairing arrives with 0x13, the other known reports with 0xAA.
Report report(quint8 marker, quint8 command,
              std::initializer_list<std::pair<int, int>> bytes = {}) {
    Report r(64, 0);
    r[0] = char(marker);
    r[1] = char(command);
    for (auto [offset, value] : bytes)
        r[offset] = char(value);
    return r;
}

// A device that answers request n with scripted reply n (an empty reply: no answer).
std::shared_ptr<sim::SimDevice> scriptedMouse(QList<Report> replies, int vendorId = 0xA8A4) {
    // The script is held by a shared pointer so that copies of the responder use up one common
    // list, and so that the lambda can change the list without being mutable.
    auto script = std::make_shared<QList<Report>>(std::move(replies));
    return std::make_shared<sim::SimDevice>(
        sim::SimDevice::Identity{vendorId, 0x2255, QStringLiteral("Scripted"), MouseCollections},
        [script](quint8, const QByteArray &) {
            // Once the script has run out, the device stays silent, just as it does for an empty
            // entry. An unexpected extra request therefore shows up as a timeout and in the
            // request count.
            if (script->isEmpty())
                return QList<Report>{};
            Report next = script->takeFirst();
            return next.isEmpty() ? QList<Report>{} : QList<Report>{next};
        });
}

// Turns each record into one line of text with just the fields that are set, so a test can compare
// the listeners called, their order and their data in one step. The listeners hold a pointer to
// the recorder, which must therefore still exist whenever a report is dispatched.
struct Recorder {
    QStringList calls;
    auto listener(const QString &tag) {
        return [this, tag](const DispatchRecord &r) {
            QString text = tag;
            // dpi and reportRate are expected together, so one test guards both reads; battery and
            // charge_flag are paired in the same way.
            if (r.dpi)
                text += QStringLiteral(" dpi=%1 rate=%2").arg(*r.dpi).arg(*r.reportRate);
            if (r.battery)
                text += QStringLiteral(" battery=%1 charge=%2").arg(*r.battery).arg(*r.charge_flag);
            if (!r.version.isEmpty())
                text += QStringLiteral(" version=") + r.version;
            if (r.online)
                text += QStringLiteral(" online=%1").arg(*r.online);
            if (r.mouse_status)
                text += QStringLiteral(" status=%1").arg(*r.mouse_status);
            calls.append(text);
        };
    }
};

} // namespace

TEST(MouseProtocol, DispatchesEachReportToTheListenersOfItsName) {
    SimSession s;
    auto mouse = makeEchoMouse();
    MouseProtocol protocol(CommandTransport(*s.session, s.attach(mouse)));
    Recorder rec;
    for (const char *name : {"statu", "battery", "version", "version_temp", "dongle_version_temp",
                             "mouse_status", "device_online", "match"})
        protocol.addListener(QString::fromLatin1(name), rec.listener(QString::fromLatin1(name)));
    // A second listener under a name already in use. The status case expects a single call, from
    // the listener registered first.
    protocol.addListener(QStringLiteral("statu"), rec.listener(QStringLiteral("second statu")));

    // Level and rate bytes count from 1 here too: 2 and 4 become dpi 1 and rate 3. One report can
    // serve two names, and then the order of the calls is part of the expectation. The online
    // report gives mouse_status a record without the online value before device_online gets both.
    const struct {
        const char *what;
        Report report;
        QStringList calls;
    } cases[] = {
        {"status", report(0xAA, 0xFA, {{9, 2}, {10, 4}}), {"statu dpi=1 rate=3"}},
        {"status with 0xD0 is ignored", report(0xAA, 0xFA, {{8, 0xD0}, {9, 2}}), {}},
        {"battery", report(0xAA, 0x30, {{8, 77}, {9, 1}}), {"battery battery=77 charge=1"}},
        {"version reaches both names",
         report(0xAA, 0x03, {{23, '1'}, {24, '0'}, {25, '5'}}),
         {"version version=1.0.5", "version_temp version=1.0.5"}},
        {"online: status first, then online",
         report(0xAA, 0xED, {{8, 2}, {9, 5}}),
         {"mouse_status status=5", "device_online online=2 status=5"}},
        {"pairing", report(0x13, 0xE2), {"match"}},
        {"unknown command", report(0xAA, 0x77), {}},
        {"wrong marker", report(0x55, 0xFA, {{9, 2}}), {}},
    };
    for (const auto &c : cases) {
        rec.calls.clear();
        protocol.dispatch(c.report);
        EXPECT_EQ(rec.calls, c.calls) << c.what;
    }
    rec.calls.clear();
    protocol.dispatch(report(0xAA, 0x04, {{2, 'R'}}));
    ASSERT_EQ(rec.calls.size(), 1);
    // The record's version field stays empty for a dongle reply, so the recorded line is the bare
    // listener name.
    EXPECT_EQ(rec.calls[0], "dongle_version_temp");
}

TEST(MouseProtocol, OnlyTheNewestProtocolObjectOfADeviceHearsItsReports) {
    SimSession s;
    auto mouse = makeEchoMouse();
    const QString address = s.attach(mouse);
    MouseProtocol older(CommandTransport(*s.session, address));
    // Both objects share one session and address. Creating the second one takes the device's
    // reports away from the first, so the order of these two lines decides who is heard.
    MouseProtocol newer(CommandTransport(*s.session, address));
    Recorder rec;
    older.addListener(QStringLiteral("statu"), rec.listener(QStringLiteral("older")));
    newer.addListener(QStringLiteral("statu"), rec.listener(QStringLiteral("newer")));

    mouse->pushReport(report(0xAA, 0xFA, {{9, 1}, {10, 1}}));
    // A pushed report arrives through the event loop, so the test has to let the loop run until a
    // listener is called.
    ASSERT_TRUE(spinUntil([&] { return !rec.calls.isEmpty(); }));
    EXPECT_EQ(rec.calls, QStringList{"newer dpi=0 rate=0"});
    // The older object still talks through the shared queue (the echo mouse answers zeros).
    EXPECT_EQ(run(older.getDeviceOnline()), 0);
}

TEST(MouseProtocol, ConnectionModeFollowsTheVendorId) {
    const std::pair<int, QString> cases[] = {{0xA8A4, WiredMode},
                                             {0xA8A5, ReceiverMode},
                                             {0xA8A7, WiredMode},
                                             {0xA8A9, ReceiverMode},
                                             {0x1234, WiredMode}};
    // Two product ids are tried for each vendor id to show that the product id does not matter. A
    // vendor id that is not listed counts as wired.
    for (const auto &[vendorId, mode] : cases) {
        EXPECT_EQ(connectModeOf(vendorId, 0x2255), mode) << vendorId;
        EXPECT_EQ(connectModeOf(vendorId, 0x9999), mode) << vendorId;
    }
}

// A reply without an id and a reply to another command both count as a failed try. Asking stops at
// the first id that is read. A fixed id replaces the result but does not save the request, hence
// one request in the fourth case and three in the last.
TEST(MouseProtocol, DeviceIdIsAskedUpToThreeTimes) {
    const Report noId = report(0xAA, 0x52, {{8, 0}});
    Report withId = report(0xAA, 0x52, {{8, 1}});
    // The text is 14 bytes long, exactly the id field, so the report keeps its 64 bytes. The
    // surrounding spaces are trimmed, which leaves 12 characters.
    withId.replace(9, 14, " ABCDEFGHIJKL ");
    const struct {
        const char *what;
        QList<Report> replies;
        QString fixedId;
        QString id;
        int requests;
    } cases[] = {
        {"no id three times", {noId, noId, noId}, QString(), QString(), 3},
        {"no id, then the id", {noId, withId}, QString(), QStringLiteral("ABCDEFGHIJKL"), 2},
        {"a wrong reply, then the id",
         {report(0xAA, 0x30), withId},
         QString(),
         QStringLiteral("ABCDEFGHIJKL"),
         2},
        {"a fixed id wins over the read one",
         {withId},
         QStringLiteral("20251124094022"),
         QStringLiteral("20251124094022"),
         1},
        {"a fixed id after three failures",
         {noId, noId, noId},
         QStringLiteral("20251124094022"),
         QStringLiteral("20251124094022"),
         3},
    };
    for (const auto &c : cases) {
        SimSession s;
        auto mouse = scriptedMouse(c.replies);
        MouseProtocol protocol(CommandTransport(*s.session, s.attach(mouse)));
        protocol.fixedDeviceId = c.fixedId;
        EXPECT_EQ(run(protocol.getDeviceId()), c.id) << c.what;
        EXPECT_EQ(mouse->requestCount(), c.requests) << c.what;
    }
}

TEST(MouseProtocol, OnlineStateIsAskedThreeTimesAndTheLastAnswerWins) {
    SimSession s;
    // The second request gets no answer, and the query must go on to the third: the result is that
    // reply's 1, not the earlier 2.
    auto mouse = scriptedMouse(
        {report(0xAA, 0xED, {{8, 2}}), Report(), report(0xAA, 0xED, {{8, 1}})}, 0xA8A5);
    MouseProtocol protocol(CommandTransport(*s.session, s.attach(mouse)));
    int heard = 0;
    protocol.addListener(QStringLiteral("device_online"), [&](const DispatchRecord &) { ++heard; });

    EXPECT_EQ(run(protocol.getDeviceOnline()), 1);
    EXPECT_EQ(mouse->requestCount(), 3);
    EXPECT_EQ(heard, 2); // the lasting listener hears every answer
}

TEST(MouseProtocol, QueriesGiveNoResultForAWrongOrMissingReply) {
    SimSession s;
    // The first two replies are well formed but carry the other query's command, so each query has
    // to check the command before it decodes. The third request gets no reply.
    auto mouse = scriptedMouse({report(0xAA, 0x0E), report(0xAA, 0x08), Report()});
    MouseProtocol protocol(CommandTransport(*s.session, s.attach(mouse)));

    EXPECT_FALSE(run(protocol.getMouseKeys(8)));      // a configuration reply
    EXPECT_FALSE(run(protocol.getMouseConfigInfo())); // a button reply
    EXPECT_FALSE(run(protocol.getMouseConfigInfo())); // nothing at all
}

// One-shot queries add a listener for their report and must remove it however they end. The test
// goes through a silent device, a device that sends another report first, and one that sends
// nothing but the other report.
TEST(MouseProtocol, OneShotQueriesEndEvenWhenTheirReportNeverComes) {
    SimSession s;
    auto mouse = makeEchoMouse();
    mouse->faults().silent = true;
    MouseProtocol protocol(CommandTransport(*s.session, s.attach(mouse)));
    // Time is read from the session, which allows the elapsed time to be compared for equality
    // below.
    const qint64 started = s.time.now();

    EXPECT_EQ(run(protocol.getVersionInfo()), std::nullopt);
    EXPECT_EQ(run(protocol.getBatteryInfo()), std::nullopt);
    EXPECT_EQ(s.time.now() - started,
              2 * HidDeviceHandle::ReadTimeoutMs); // no grace without a reply
    EXPECT_TRUE(protocol.onListeners().isEmpty());

    // A stray report taken as the reply does not end the wait; the answer right after it counts.
    mouse->faults().silent = false;
    // Both reports answer a single request, the unrelated status report first.
    mouse->setResponder([](quint8, const QByteArray &) {
        return QList<Report>{report(0xAA, 0xFA, {{9, 1}}), report(0xAA, 0x30, {{8, 64}, {9, 1}})};
    });
    const auto battery = run(protocol.getBatteryInfo());
    ASSERT_TRUE(battery);
    EXPECT_EQ(battery->battery_value, 64);
    EXPECT_EQ(battery->charge_flag, 1);

    // Only the stray report: it does not answer the request, so the read passes over it and the
    // query ends at the read's limit.
    spin(1); // the battery report above would be taken as the reply in its own millisecond
    mouse->setResponder([](quint8, const QByteArray &) {
        return QList<Report>{report(0xAA, 0xFA, {{9, 1}})};
    });
    const qint64 asked = s.time.now();
    EXPECT_EQ(run(protocol.getBatteryInfo()), std::nullopt);
    EXPECT_EQ(s.time.now() - asked, HidDeviceHandle::ReadTimeoutMs);
}

TEST(MouseProtocol, AOneShotBatteryQueryGoesFirstAndRemovesEveryBatteryListener) {
    SimSession s;
    auto mouse = scriptedMouse({report(0xAA, 0x30, {{8, 90}})});
    MouseProtocol protocol(CommandTransport(*s.session, s.attach(mouse)));
    Recorder rec;
    // The coroutine takes the protocol as a parameter because the lambda object is gone after this
    // statement, and a capture would dangle once the coroutine resumes. QCoro tasks start at once,
    // so the query's listener is in place before the lasting one is added below.
    auto query = [](MouseProtocol &p) -> QCoro::Task<std::optional<BatteryInfo>> {
        co_return co_await p.getBatteryInfo();
    }(protocol);
    protocol.addListener(QStringLiteral("battery"), rec.listener(QStringLiteral("lasting")));

    const auto battery = run(std::move(query));

    ASSERT_TRUE(battery);
    EXPECT_EQ(battery->battery_value, 90);
    // The query's listener was registered first and took the report, so the lasting one heard
    // nothing. Ending the query then removed both, which is why no listener is left.
    EXPECT_TRUE(rec.calls.isEmpty());
    EXPECT_TRUE(protocol.onListeners().isEmpty());
}

TEST(MouseProtocol, AnUnknownAddressFailsQueriesAndRemovesTheirListener) {
    SimSession s;
    // An unknown address does not fail here; the error comes up when a query is awaited.
    MouseProtocol protocol(CommandTransport(*s.session, QStringLiteral("nowhere")));
    EXPECT_THROW(run(protocol.getVersionInfo()), HidError);
    EXPECT_TRUE(protocol.onListeners().isEmpty());
    EXPECT_THROW(run(protocol.getDeviceId()), HidError);
    // An empty macro list still has an image to send, so it needs the device and fails like the
    // queries.
    EXPECT_THROW(run(protocol.setMacro({}, &keys::macroUsageOfCode)), HidError);
}
