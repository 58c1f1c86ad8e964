/*
 * Sends raw reports to a simulated mouse and compares its answers, counters and stored state with
 * what the frame layout asks for. Small helpers build the frames, and sendExactly collects the
 * answers while the event loop runs. Plugged gives a test its own clock, backend and open mouse,
 * so counters start fresh. The last test goes through a session and a device handle instead, to
 * show that a malformed request fails the test that sent it.
 */
#include "sim/VirtualMouse.h"
#include "sim/SimBackend.h"

#include "hid/HidDeviceHandle.h"

#include "support/EventLoop.h"
#include "support/SimMice.h"
#include "support/SimulatedTime.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

using namespace t3orb;
using namespace t3orb::sim;

namespace {

// Writes one raw output report to the mouse and returns its answers, as the firmware sees it.
QList<Report> sendExactly(VirtualMouse &mouse, QByteArray data, quint8 reportId = 0) {
    QList<Report> got;
    QObject::connect(&mouse, &HidDevice::inputReport, [&](const Report &r) { got.append(r); });
    mouse.sendReport(reportId, data);
    test::spin(20);
    // The slot writes to the local list by reference, so it must be cut off before the return.
    // This form drops everything connected to the mouse's inputReport, not just that slot.
    QObject::disconnect(&mouse, &HidDevice::inputReport, nullptr, nullptr);
    return got;
}

// Pads with zeros up to 64 bytes, so tests can write just the leading ones; longer data is passed
// on uncut.
QList<Report> send(VirtualMouse &mouse, QByteArray data) {
    return sendExactly(mouse, data.leftJustified(64, 0));
}

// A request with the header the frame layout gives its command.
QByteArray request(quint8 command, quint8 length) {
    QByteArray data(64, 0);
    data[0] = char(0x55);
    data[1] = char(command);
    data[2] = 0x01;
    data[4] = char(length);
    return data;
}

// The checksum at offset 3 is the low byte of the sum of the length, both address bytes, the 1 at
// offset 7 and the payload. For 16 bytes of 1 at address 2040 (0x07F8) that is 16 + 248 + 7 + 1 +
// 16 = 288, so 0x20 is sent. A checksumDelta of 1 makes it wrong.
QByteArray block(const QByteArray &bytes, int address, int checksumDelta = 0) {
    QByteArray data = QByteArray::fromHex("550d01");
    int sum = bytes.size() + (address & 0xFF) + (address >> 8) + 1;
    for (char b : bytes)
        sum += quint8(b);
    data.append(char((sum + checksumDelta) & 0xFF));
    data.append(char(bytes.size()));
    data.append(char(address & 0xFF));
    data.append(char(address >> 8));
    data.append(char(0x01));
    return data + bytes;
}

const QByteArray Commit = QByteArray::fromHex("5510012200000005");

// Members are built in this order and destroyed in reverse: the backend takes its clock from time,
// so time has to come first.
struct Plugged {
    test::SimulatedTime time;
    SimBackend backend{time.clock};
    std::shared_ptr<VirtualMouse> mouse = std::make_shared<VirtualMouse>();
    Plugged() {
        backend.plug(mouse);
        mouse->open();
    }
};

} // namespace

TEST(VirtualMouse, TakesMacroBlocksOnlyWithTheRightChecksumAndInsideTheBank) {
    Plugged p;
    // The table has 72 bytes. A frame of 64 has 8 header bytes, so 56 fit into the first block and
    // the other 16 go to address 56.
    const QByteArray table = QByteArray::fromHex("4400") + QByteArray(62, 0) +
                             QByteArray::fromHex("00008000") + QByteArray::fromHex("0200c204");

    send(*p.mouse, block(table.left(56), 0));
    send(*p.mouse, block(table.mid(56), 56, /*checksumDelta=*/1)); // corrupted in transit
    send(*p.mouse, block(QByteArray(16, 1), 2040));                // runs past the bank's end
    EXPECT_EQ(p.mouse->rejectedBlocks(), 2);
    send(*p.mouse, Commit);
    EXPECT_TRUE(p.mouse->macroEvents(0).isEmpty()); // the missing block left no event

    send(*p.mouse, block(table.mid(56), 56));
    EXPECT_TRUE(p.mouse->macroEvents(0).isEmpty()); // written, but not committed yet
    send(*p.mouse, Commit);
    EXPECT_EQ(p.mouse->macroEvents(0), (QList<VirtualMouse::MacroEvent>{{2, true, true, 0x04, 2}}));
}

TEST(VirtualMouse, AnswersEveryCommandAndIgnoresTheUnknown) {
    Plugged p;
    for (int command : {0x03, 0x04, 0x08, 0x09, 0x0D, 0x0E, 0x0F, 0x10, 0x21, 0x30, 0x52, 0xED}) {
        const QList<Report> answers = send(*p.mouse, QByteArray::fromHex("55") + char(command));
        ASSERT_EQ(answers.size(), 1) << command;
        EXPECT_EQ(quint8(answers[0][0]), 0xAA);
        EXPECT_EQ(quint8(answers[0][1]), command);
    }
    EXPECT_TRUE(send(*p.mouse, QByteArray::fromHex("5577")).isEmpty());
    EXPECT_TRUE(send(*p.mouse, QByteArray::fromHex("aa03")).isEmpty()); // not a request

    p.mouse->state().deviceId.clear();
    EXPECT_EQ(quint8(send(*p.mouse, QByteArray::fromHex("5552"))[0][8]), 0); // no id yet
    // Twelve requests with their answers make 24, the two ignored frames add 2, and the id query
    // with its answer adds 2 more, 28 in all.
    EXPECT_EQ(p.mouse->frames().size(), 2 * 12 + 2 + 2); // every frame both ways is logged
}

TEST(VirtualMouse, KeepsItsStateAcrossSaveAndLoad) {
    Plugged p;
    p.mouse->state().battery = 12;
    p.mouse->state().deviceId = QStringLiteral("ABCDEFGHIJKLMN");
    p.mouse->pressDpiButton();
    const QByteArray saved = p.mouse->saveState();

    VirtualMouse other;
    ASSERT_TRUE(other.loadState(saved));
    EXPECT_EQ(other.state().battery, 12);
    EXPECT_EQ(other.state().deviceId, "ABCDEFGHIJKLMN");
    EXPECT_EQ(other.dpiLevel(), 3);
    EXPECT_EQ(other.state().config, p.mouse->state().config);

    QString error;
    EXPECT_FALSE(other.loadState("[1,2]", &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(other.loadState(R"({"battery": "lots"})", &error));
    EXPECT_EQ(other.state().battery, 12); // a broken file changes nothing
}

TEST(VirtualMouse, AStrictMouseRefusesARequestWhoseHeaderIsNotTheProtocols) {
    const QByteArray configWrite =
        request(0x0F, 0x2F).replace(8, 4, QByteArray::fromHex("00070203"));
    const QByteArray keysWrite = request(0x09, 0x2C).replace(8, 4, QByteArray::fromHex("10000400"));
    auto with = [](QByteArray data, int offset, int value) {
        data[offset] = char(value);
        return data;
    };
    // The macro block's 0x04 at offset 3 is the sum of its length 4 and the zeros after it, so the
    // checksum matches the bytes as sent and the missing 0x01 is what is wrong.
    const struct {
        const char *what;
        QByteArray data;
        quint8 reportId = 0;
    } cases[] = {
        {"settings write, offset 2 not 0x01", with(configWrite, 2, 0x00)},
        {"settings write, wrong length byte", with(configWrite, 4, 0x2E)},
        {"settings write, offset 3 set", with(configWrite, 3, 0x01)},
        {"settings write, offset 6 set", with(configWrite, 6, 0x01)},
        {"button write, offset 5 set", with(keysWrite, 5, 0x01)},
        {"button write, offset 7 set", with(keysWrite, 7, 0x01)},
        {"settings query, wrong length byte", request(0x0E, 0x00)},
        {"id query, length byte set", request(0x52, 0x2E)},
        {"macro commit without its 0x22", with(request(0x10, 0x00), 7, 0x05)},
        {"macro block without its 0x01", with(with(request(0x0D, 0x04), 3, 0x04), 7, 0x00)},
        {"report id 1", configWrite, 1},
        {"63 data bytes", configWrite.left(63)},
        {"unknown command", request(0x77, 0x00)},
    };
    for (const auto &c : cases) {
        // Both modes count the frame as malformed; strict mode must also leave it unanswered and
        // change nothing. A new Plugged each round makes the expected count 1.
        for (bool strict : {true, false}) {
            Plugged p;
            p.mouse->setStrict(strict);
            const VirtualMouse::State before = p.mouse->state();

            // Not send, which would pad the 63-byte case to 64 and has no way to pass a report id.
            const QList<Report> answers = sendExactly(*p.mouse, c.data, c.reportId);

            EXPECT_EQ(p.mouse->malformedFrames(), 1) << c.what << strict;
            if (strict) {
                EXPECT_TRUE(answers.isEmpty()) << c.what;
                EXPECT_EQ(p.mouse->state().config, before.config) << c.what;
                EXPECT_EQ(p.mouse->state().buttons, before.buttons) << c.what;
                EXPECT_EQ(p.mouse->commits(), 0) << c.what;
            }
        }
    }
    // The same writes with their headers right are taken.
    Plugged p;
    p.mouse->setStrict(true);
    EXPECT_EQ(sendExactly(*p.mouse, configWrite).size(), 1);
    EXPECT_EQ(sendExactly(*p.mouse, keysWrite).size(), 1);
    EXPECT_EQ(p.mouse->malformedFrames(), 0);
    EXPECT_EQ(p.mouse->lightingEffect(), 7);
    EXPECT_EQ(p.mouse->reportRateCode(), 2);
    EXPECT_EQ(p.mouse->state().buttons.left(4), QByteArray::fromHex("10000400"));
}

TEST(VirtualMouse, KeepsOneLightingEffectAlsoWhenLoadingOlderStateFiles) {
    Plugged p;
    p.mouse->setStrict(true);
    sendExactly(*p.mouse, request(0x21, 0x03).replace(10, 1, QByteArray(1, 6)));
    EXPECT_EQ(p.mouse->lightingEffect(), 6);
    // Offset 9 of the answer is config[1] behind the 8 header bytes, so the effect set by command
    // 0x21 shows up in the settings too.
    EXPECT_EQ(quint8(send(*p.mouse, request(0x0E, 0x2E)).value(0).at(9)), 6);
    EXPECT_FALSE(p.mouse->saveState().contains("lightingEffect"));

    QByteArray config = p.mouse->state().config;
    config[1] = 5;
    const QByteArray withSettings = R"({"config":")" + config.toHex() + R"(","lightingEffect":2})";
    VirtualMouse older;
    // With both present, config wins: its effect 5 is kept over the separate 2. Without config, as
    // in the next load, the separate value is used.
    ASSERT_TRUE(older.loadState(withSettings));
    EXPECT_EQ(older.lightingEffect(), 5); // what the mouse reported then
    ASSERT_TRUE(older.loadState(R"({"lightingEffect":2})"));
    EXPECT_EQ(older.lightingEffect(), 2);
    EXPECT_EQ(older.dpiLevel(), 2); // the rest of the settings stays as it was
}

TEST(VirtualMouse, TheTestSessionFailsATestThatSentAMalformedRequest) {
    // The session lives inside the block, so a failure raised at the write or when the session
    // ends is caught here. The leading 0 of the write is the report id; offsets count from the
    // 0x55 after it.
    EXPECT_NONFATAL_FAILURE(
        {
            test::SimSession s;
            auto mouse = std::make_shared<VirtualMouse>();
            HidDeviceHandle handle(*s.session, s.attach(mouse));
            handle.hid_write({0, 0x55, 0x52}); // no 0x01 at offset 2
        },
        "not the protocol's");
}
