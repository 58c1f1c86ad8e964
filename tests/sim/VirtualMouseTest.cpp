#include "sim/VirtualMouse.h"
#include "sim/SimBackend.h"

#include "support/EventLoop.h"

#include <gtest/gtest.h>

using namespace t3orb;
using namespace t3orb::sim;

namespace {

// Writes one raw output report to the mouse and returns its answers, as the firmware sees it.
QList<Report> send(VirtualMouse &mouse, QByteArray data) {
    QList<Report> got;
    QObject::connect(&mouse, &HidDevice::inputReport, [&](const Report &r) { got.append(r); });
    mouse.sendReport(0, data.leftJustified(64, 0));
    test::spin(20);
    QObject::disconnect(&mouse, &HidDevice::inputReport, nullptr, nullptr);
    return got;
}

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

struct Plugged {
    SimBackend backend;
    std::shared_ptr<VirtualMouse> mouse = std::make_shared<VirtualMouse>();
    Plugged() {
        backend.plug(mouse);
        mouse->open();
    }
};

} // namespace

TEST(VirtualMouse, TakesMacroBlocksOnlyWithTheRightChecksumAndInsideTheBank) {
    Plugged p;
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
