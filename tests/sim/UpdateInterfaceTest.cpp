/*
 * Exercises the virtual mouse's boot loader at the level of raw reports: erase, write, then a
 * restart that is accepted only if length and checksum fit the flash. The fixture plugs in a wired
 * mouse, opens its update port and turns each step into one padded report, whose reply byte is
 * either the command echoed or a refusal. A last test, without the fixture, checks when that port
 * exists and what happens when it vanishes.
 */
#include "sim/UpdateInterface.h"
#include "sim/SimBackend.h"
#include "sim/VirtualMouse.h"

#include "support/EventLoop.h"
#include "support/SimulatedTime.h"

#include <gtest/gtest.h>

using namespace t3orb;
using namespace t3orb::sim;

namespace {

// The boot loader driven by hand, request by request, as the program's engine would.
struct BootLoader : ::testing::Test {
    test::SimulatedTime time;
    SimBackend backend{time.clock};
    std::shared_ptr<VirtualMouse> mouse = std::make_shared<VirtualMouse>();
    // Declared after `mouse` because members are initialised in that order. The mouse has to be a
    // wired one: behind a receiver updateInterface() is null.
    UpdateInterface &boot = *mouse->updateInterface();

    BootLoader() {
        backend.plug(mouse);
        boot.open();
    }

    // Sends one request (data bytes after the report id) and returns the reply's echo byte.
    int send(QByteArray data) {
        // Stays -1 when no reply comes within the 5 ms below, which matches neither a command nor
        // a byte value.
        int echo = -1;
        const auto connection = QObject::connect(&boot, &HidDevice::inputReport,
                                                 [&](const Report &r) { echo = quint8(r[1]); });
        boot.sendReport(11, data.leftJustified(63, 0));
        test::spin(5);
        // The handler refers to local variables, so it has to be gone before this function
        // returns.
        QObject::disconnect(connection);
        return echo;
    }
    // Puts numbers low byte first: address 0x12345678 becomes 78 56 34 12 in bytes 3 to 6. Bytes 7
    // and 8 stay zero for the caller to fill.
    static QByteArray header(quint8 command, quint16 declared, quint32 address) {
        QByteArray data(9, 0);
        data[0] = char(command);
        data[1] = char(declared & 0xFF);
        data[2] = char(declared >> 8);
        for (int i = 0; i < 4; ++i)
            data[3 + i] = char((address >> (8 * i)) & 0xFF);
        return data;
    }
    int erase(quint32 address) { return send(header(0x03, 6, address)); }
    int write(quint32 address, const QByteArray &payload) {
        // Declares the nine header bytes along with the payload, so a full packet of 54 gives 63,
        // exactly what one report holds.
        QByteArray data = header(0x05, quint16(payload.size() + 9), address);
        data[7] = char(payload.size());
        return send(data + payload);
    }
    int restart(quint32 length, quint32 checksum) {
        // The length goes where other requests carry an address, and cutting to 7 bytes makes the
        // checksum follow it directly.
        QByteArray data = header(0x09, 8, length).left(7);
        for (int i = 0; i < 4; ++i)
            data.append(char((checksum >> (8 * i)) & 0xFF));
        return send(data);
    }
    // Writes `image` from the base in 54-byte packets.
    void writeImage(const QByteArray &image) {
        // The last packet may be short: 5000 bytes make 92 full packets and one of 32. A failed
        // ASSERT leaves only this helper, not the test that called it.
        for (qsizetype at = 0; at < image.size(); at += 54)
            ASSERT_EQ(write(UpdateInterface::BaseAddress + quint32(at), image.mid(at, 54)), 0x05);
    }
};

TEST_F(BootLoader, TakesAnImageOnlyWhenLengthAndChecksumAgreeWithTheFlash) {
    const QByteArray image = UpdateInterface::makeImage(QStringLiteral("1.2.3"), 5000);
    const quint32 sum = UpdateInterface::checksum(image, image.size());

    // Written without erasing: programming only clears bits, so the flash holds something else.
    writeImage(image);
    EXPECT_EQ(restart(5000, sum), UpdateInterface::Refused);

    // Two erases, 4096 bytes apart, because an image of 5000 bytes runs past the first block.
    ASSERT_EQ(erase(UpdateInterface::BaseAddress), 0x03);
    ASSERT_EQ(erase(UpdateInterface::BaseAddress + 4096), 0x03);
    writeImage(image);
    EXPECT_EQ(restart(5000, sum ^ 1), UpdateInterface::Refused);
    EXPECT_EQ(restart(4999, sum), UpdateInterface::Refused);
    EXPECT_EQ(mouse->state().firmwareVersion, QStringLiteral("105"));
    // One refusal before the erase and two after it. They are counted apart from malformed
    // requests, which are still 0 at the end.
    EXPECT_EQ(boot.refusedRestarts(), 3);

    EXPECT_EQ(restart(5000, sum), 0x09);
    EXPECT_EQ(boot.image(), image);
    EXPECT_EQ(mouse->state().firmwareVersion, QStringLiteral("123"));
    EXPECT_EQ(boot.malformedRequests(), 0);
}

TEST_F(BootLoader, RefusesRequestsThatBreakTheLayout) {
    // In turn: an address off the block boundary, a declared length of 5 where erase uses 6, and a
    // packet that starts 54 bytes below the base.
    EXPECT_EQ(erase(UpdateInterface::BaseAddress + 100), UpdateInterface::Refused);
    EXPECT_EQ(send(header(0x03, 5, UpdateInterface::BaseAddress)), UpdateInterface::Refused);
    EXPECT_EQ(write(UpdateInterface::BaseAddress - 54, QByteArray(54, 1)),
              UpdateInterface::Refused);
    // A packet that declares more than its report can carry.
    QByteArray tooLong = header(0x05, 9 + 55, UpdateInterface::BaseAddress);
    // With the header that makes 64 bytes, one more than the 63 sent.
    tooLong[7] = 55;
    EXPECT_EQ(send(tooLong + QByteArray(54, 1)), UpdateInterface::Refused);
    EXPECT_EQ(boot.malformedRequests(), 4);
}

TEST(UpdateInterfaceOfTheMouse, ComesAndGoesWithTheWiredMouseOnly) {
    test::SimulatedTime time;
    SimBackend backend{time.clock};
    auto receiver = std::make_shared<VirtualMouse>(VirtualMouse::Link::Receiver);
    EXPECT_EQ(receiver->updateInterface(), nullptr);

    auto wired = std::make_shared<VirtualMouse>();
    backend.plug(wired);
    ASSERT_EQ(backend.getDevices().size(), 2);
    const HidDevicePtr boot = backend.getDevices()[1];
    EXPECT_EQ(boot->vendorId(), VirtualMouse::CableVendorId);
    // The parentheses keep the macro from splitting its arguments at the commas inside the braces.
    EXPECT_EQ(boot->collections(), (QList<HidCollection>{{0xFF06, 0x02}}));

    // Vanishing while a packet is written takes the whole mouse away.
    wired->updateInterface()->faults().unplugBeforeRequest = 1;
    boot->open();
    EXPECT_THROW(boot->sendReport(11, QByteArray(63, 0)), HidError);
    EXPECT_TRUE(backend.getDevices().isEmpty());
}

} // namespace
