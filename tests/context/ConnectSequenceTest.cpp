#include "ContextFixture.h"

#include "hid/HidDeviceHandle.h"

#include <gtest/gtest.h>

#include <iostream>

using namespace t3orb;
using namespace t3orb::test;
using Frame = sim::SimDevice::Frame;

TEST(ConnectSequence, ReadsTheMouseInOrderThenPausesBeforeTheLastingListeners) {
    ContextFixture f;
    auto mouse = f.plugMouse();
    mouse->state().battery = 80;
    f.locateMouse();

    ASSERT_TRUE(f.connect());
    DeviceContext &c = f.context();

    EXPECT_EQ(commandsReceived(*mouse), (QList<int>{0x52, 0x03, 0x30, 0x08, 0x0E}));
    // The lasting listeners come 100 ms after the last reply.
    const Frame lastReply = mouse->frames().last();
    EXPECT_EQ(lastReply.direction, Frame::Sent);
    QStringList names;
    for (const ListenerRecord &r : c.connectedMouse()->onListeners())
        names.append(r.name);
    EXPECT_EQ(names, (QStringList{"version", "statu", "battery"}));

    EXPECT_TRUE(c.deviceStatus());
    EXPECT_EQ(c.deviceId(), "20251124094022");
    EXPECT_EQ(c.deviceVersion(), "1.0.5");
    EXPECT_EQ(c.dongleVersion(), "1.0.1"); // never asked
    EXPECT_EQ(c.deviceName(), "T3ORB");
    EXPECT_EQ(c.connectMode(), WiredMode);
    EXPECT_EQ(c.battery(), 80);
    ASSERT_TRUE(c.mouseConfigInfo());
    EXPECT_EQ(c.mouseConfigInfo()->dpi2_value, 1600);
    EXPECT_EQ(c.mouseDpi(), 1);
    EXPECT_EQ(c.mouseReportRate(), 3);
    ASSERT_EQ(c.mouseKeys().size(), 8);
    EXPECT_EQ(c.mouseKeys()[0].keyName, "leftButton");
    // The profile list of the device is stored, with what was read.
    const auto stored = f.store.value(ProfileStore::storageKey(c.deviceId()));
    ASSERT_TRUE(stored);
    EXPECT_TRUE(stored->contains(QStringLiteral("onboardConfig")));
}

TEST(ConnectSequence, TakesFiveExchangesAndPausesBeforeTheNextStep) {
    ContextFixture f;
    auto mouse = f.plugMouse();
    mouse->setLatencyMs(3);
    f.locateMouse();
    const qint64 started = f.time.now();

    ASSERT_TRUE(f.connect());
    const qint64 ended = f.time.now();
    const Frame lastReply = mouse->frames().last();
    run(f.context().connectedMouse()->getBatteryInfo()); // the next step talks to the mouse
    const Frame nextRequest = mouse->frames()[mouse->frames().size() - 2];

    EXPECT_EQ(ended - started, 5 * mouse->latencyMs() + DeviceContext::ConnectSettleMs);
    ASSERT_EQ(lastReply.direction, Frame::Sent);
    ASSERT_EQ(nextRequest.direction, Frame::Received);
    EXPECT_GE(nextRequest.atMs - lastReply.atMs, DeviceContext::ConnectSettleMs);
}

TEST(ConnectSequence, MergesTheButtonsReadWithTheLayoutDefaults) {
    ContextFixture f;
    auto mouse = f.plugMouse();
    // Button 2 unassigned (0xFF), button 3 CTRL+A (the catalogue's "select all"), button 4 bound
    // to a macro beyond the list.
    mouse->state().buttons.replace(8, 12,
                                   QByteArray::fromHex("ff000000"
                                                       "10010400"
                                                       "70050002"));
    f.locateMouse();
    ASSERT_TRUE(f.connect());

    const MouseKeyList &keys = f.context().mouseKeys();
    EXPECT_EQ(keys[2], (MouseKey{2, 2, "middleButton", "", 0x20, 0x04, 0, 0}));
    EXPECT_EQ(keys[3].keyName, "selectAll");
    EXPECT_EQ(keys[3], (MouseKey{3, 3, keys[3].keyName, "", 0x10, 0x01, 0x04, 0}));
    EXPECT_EQ(keys[4].keyName, "Macro6");
    const auto profiles = f.context().profile().profiles();
    EXPECT_EQ(profileMouseKeys(profiles[0])[3].type, 0x10);
}

// Right header, nonsense level and rate: the profile keeps them as read, while the level and rate
// the screens index with stay inside their lists, also when the mouse reports them on its own.
TEST(ConnectSequence, OutOfRangeLevelAndRateAreStoredAsReadButReadInsideTheLists) {
    ContextFixture f;
    auto mouse = f.plugMouse();
    mouse->state().config[12 - 8] = char(0x40); // level 64
    mouse->state().config[10 - 8] = char(0x09); // rate code 9
    f.locateMouse();
    ASSERT_TRUE(f.connect());

    DeviceContext &c = f.context();
    EXPECT_EQ(c.mouseDpi(), MouseConfig::DpiLevels - 1);
    EXPECT_EQ(c.mouseReportRate(), MouseConfig::ReportRateCodes - 1);
    const auto stored = profileDefaultConfig(c.profile().profiles()[c.profileIndex()]);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->dpi_index, 0x3F);
    EXPECT_EQ(stored->report_rate, 8);

    Report status(64, 0); // the mouse's own status report, level and rate bytes 0
    status[0] = char(0xAA);
    status[1] = char(0xFA);
    status[8] = 0x01;
    mouse->pushReport(status);
    ASSERT_TRUE(spinUntil([&] { return c.mouseConfigInfo()->dpi_index == -1; }));
    EXPECT_EQ(c.mouseDpi(), 0);
    EXPECT_EQ(c.mouseReportRate(), 0);
}

TEST(ConnectSequence, KeepsDefaultsWhenTheMouseDoesNotAnswerOrAnswersNonsense) {
    const struct {
        const char *what;
        std::function<void(sim::VirtualMouse &)> fault;
        bool keysFromMouse;
        bool configFromMouse;
    } cases[] = {
        {"button read times out", [](sim::VirtualMouse &m) { m.faults().dropReplyTo = 4; }, false,
         true},
        {"dpi1 of 65000",
         [](sim::VirtualMouse &m) { m.state().config.replace(5, 2, QByteArray::fromHex("e8fd")); },
         true, false},
        {"dpi1 of 0",
         [](sim::VirtualMouse &m) { m.state().config.replace(5, 2, QByteArray(2, 0)); }, true,
         false},
    };
    for (const auto &c : cases) {
        ContextFixture f;
        auto mouse = f.plugMouse();
        mouse->state().buttons.replace(12, 4, QByteArray::fromHex("10000500")); // button 3: B
        c.fault(*mouse);
        f.locateMouse();
        ASSERT_TRUE(f.connect()) << c.what;
        EXPECT_EQ(f.context().mouseKeys()[3].type, c.keysFromMouse ? 0x10 : 0x20) << c.what;
        EXPECT_EQ(f.context().mouseConfigInfo().has_value(), c.configFromMouse) << c.what;
    }
}

namespace {

// What a connect against a misbehaving mouse left behind.
struct FaultOutcome {
    bool connected = false;
    bool open = false;    // deviceStatus afterwards
    qint64 elapsedMs = 0; // simulated
    int requests = 0;     // output reports the mouse received
    bool keysFromMouse = false;
    bool configFromMouse = false;
    QString version;
    bool storeIntact = false;
};

// Runs the connect sequence against a mouse with the fault, after a clean connect stored the
// computer's copy of its profiles next to a macro list of the user's.
FaultOutcome connectWithFault(const std::function<void(sim::VirtualMouse &)> &fault) {
    ContextFixture f;
    const QString macroKey = QStringLiteral("macro_20251124094022");
    f.store.setValue(macroKey, QStringLiteral(R"([{"name":"kept","type":0,"actions":[]}])"));
    auto mouse = f.plugMouse();
    mouse->state().buttons.replace(12, 4, QByteArray::fromHex("10000500")); // button 3: B
    f.locateMouse();
    EXPECT_TRUE(f.connect());
    const QString profileKey = ProfileStore::storageKey(f.context().deviceId());
    const auto storedBefore = std::pair{f.store.value(profileKey), f.store.value(macroKey)};

    f.session.reset();
    mouse->clearFrames();
    const int requestsBefore = mouse->requestCount();
    fault(*mouse);
    f.locateMouse();
    const qint64 started = f.time.now();
    FaultOutcome out;
    out.connected = f.connect();
    out.elapsedMs = f.time.now() - started;
    spin(2 * HidDeviceHandle::ReadTimeoutMs); // anything still on its way arrives now
    DeviceContext &c = f.context();
    out.open = c.deviceStatus();
    out.requests = mouse->requestCount() - requestsBefore;
    out.keysFromMouse = c.mouseKeys().value(3).type == 0x10;
    out.configFromMouse = c.mouseConfigInfo().has_value();
    out.version = c.deviceVersion();
    out.storeIntact =
        storedBefore.first && storedBefore.second &&
        std::pair{f.store.value(profileKey), f.store.value(macroKey)} == storedBefore &&
        c.macro().macroList().size() == 1 && c.mouseKeys().size() == 8;
    return out;
}

} // namespace

// Every fault ends the sequence without a crash, within its time-outs, with the layout's
// defaults where nothing usable came, and with the computer's profiles and macros untouched.
// The sequence sends at most 7 requests (3 id attempts, version, battery, buttons,
// configuration); each waits at most 500 ms, the two one-shot queries up to 500 ms more for a
// late answer, then the 100 ms pause: 4600 ms at worst.
TEST(ConnectSequence, EndsSafelyWhateverTheMouseDoes) {
    constexpr qint64 WorstCaseMs = 7 * 500 + 2 * 500 + DeviceContext::ConnectSettleMs;
    using Fault = std::function<void(sim::VirtualMouse &)>;
    const auto atRequest = [](sim::VirtualMouse &m, int n) { return m.requestCount() + n; };
    const struct {
        const char *fault;
        Fault make;
        bool open; // the mouse is still open afterwards
        bool keysFromMouse;
        bool configFromMouse;
    } cases[] = {
        // clang-format off
        {"none",                          [](auto &) {},                                                  true,  true,  true },
        {"silent",                        [](auto &m) { m.faults().silent = true; },                      true,  false, false},
        {"drops the button reply",        [&](auto &m) { m.faults().dropReplyTo = atRequest(m, 4); },     true,  false, true },
        {"answers random bytes",          [](auto &m) { m.faults().garbage = true; },                     true,  false, false},
        {"echoes the wrong command",      [](auto &m) { m.faults().wrongEcho = true; },                   true,  false, false},
        {"vanishes at the id",            [&](auto &m) { m.faults().unplugBeforeRequest = atRequest(m, 1); }, false, false, false},
        {"vanishes at the battery",       [&](auto &m) { m.faults().unplugBeforeRequest = atRequest(m, 3); }, false, false, false},
        {"vanishes at the configuration", [&](auto &m) { m.faults().unplugBeforeRequest = atRequest(m, 5); }, false, true,  false},
        // clang-format on
    };
    std::ostringstream table;
    table << "| fault | connect ends with | open after | requests | simulated ms | buttons "
             "| configuration | version | store intact |\n"
             "|---|---|---|---|---|---|---|---|---|\n";
    for (const auto &c : cases) {
        const FaultOutcome out = connectWithFault(c.make);
        // The sequence ends normally even when it learnt nothing.
        EXPECT_TRUE(out.connected) << c.fault;
        EXPECT_EQ(out.open, c.open) << c.fault;
        EXPECT_LE(out.elapsedMs, WorstCaseMs) << c.fault;
        EXPECT_LE(out.requests, 7) << c.fault;
        EXPECT_EQ(out.keysFromMouse, c.keysFromMouse) << c.fault;
        EXPECT_EQ(out.configFromMouse, c.configFromMouse) << c.fault;
        EXPECT_TRUE(out.storeIntact) << c.fault;
        table << "| " << c.fault << " | " << (out.connected ? "true" : "false") << " | "
              << (out.open ? "yes" : "no") << " | " << out.requests << " | " << out.elapsedMs
              << " | " << (out.keysFromMouse ? "mouse" : "defaults") << " | "
              << (out.configFromMouse ? "mouse" : "none") << " | " << out.version.toStdString()
              << " | " << (out.storeIntact ? "yes" : "NO") << " |\n";
    }
    std::cout << table.str();
}

TEST(ConnectSequence, ChoosesAmongSeveralMiceByProductName) {
    {
        // One mouse: opened whatever the name, without reading its id for the choice.
        ContextFixture f;
        auto mouse = f.plugMouse();
        f.locateMouse(QStringLiteral("Other"));
        ASSERT_TRUE(f.connect(QStringLiteral("Other")));
        EXPECT_EQ(commandsReceived(*mouse).count(0x52), 1);
    }
    {
        // Two mice and a name neither carries: each id is read once, cable first, then nothing.
        ContextFixture f;
        auto receiver = f.plugMouse(sim::VirtualMouse::Link::Receiver);
        auto cable = f.plugMouse(sim::VirtualMouse::Link::Cable);
        QStringList order;
        for (auto [mouse, tag] : {std::pair{receiver, "receiver"}, std::pair{cable, "cable"}}) {
            auto answer = mouse->responder();
            mouse->setResponder([answer, &order, tag](quint8 id, const QByteArray &data) {
                order.append(QString::fromLatin1(tag));
                return answer(id, data);
            });
        }
        EXPECT_FALSE(f.connect(QStringLiteral("Nope")));
        EXPECT_EQ(order, (QStringList{"cable", "receiver"}));
        EXPECT_FALSE(f.context().deviceStatus());
    }
    {
        // Two mice and the name they all carry: the cable one, by vendor id.
        ContextFixture f;
        auto receiver = f.plugMouse(sim::VirtualMouse::Link::Receiver);
        auto cable = f.plugMouse(sim::VirtualMouse::Link::Cable);
        f.locateMouse();
        ASSERT_TRUE(f.connect());
        EXPECT_EQ(f.context().connectedMouse()->vendorId, 0xA8A4);
        EXPECT_TRUE(receiver->receivedReports().isEmpty());
    }
    {
        ContextFixture f;
        EXPECT_FALSE(f.connect());
    }
}

TEST(ConnectSequence, TheMousesDpiButtonMovesTheLevelAndTheProfile) {
    ContextFixture f;
    auto mouse = f.plugMouse();
    f.locateMouse();
    ASSERT_TRUE(f.connect());
    DeviceContext &c = f.context();

    mouse->pressDpiButton();
    ASSERT_TRUE(spinUntil([&] { return c.mouseDpi() == 2; }));

    EXPECT_EQ(c.mouseConfigInfo()->dpi_index, 2);
    const auto config = profileDefaultConfig(c.profile().profiles()[c.profileIndex()]);
    ASSERT_TRUE(config);
    EXPECT_EQ(config->dpi_index, 2);
}
