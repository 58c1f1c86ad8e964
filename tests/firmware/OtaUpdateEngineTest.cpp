/*
 * Runs the update engine against a virtual mouse and checks both ends: the requests the mouse
 * received and the progress, log lines and result on this side. A run asks for the base address
 * and the version, erases sector by sector, writes packet by packet and ends with a restart that
 * carries the image's size and checksum. Each step needs a good answer to the one before, so a
 * fault is placed by its request number and the counts show how far the run got. A finished run
 * leaves the interface open for the next.
 */
#include "UpdateFixture.h"

#include "firmware/OtaCrc32.h"

#include "support/TestLogging.h"

using namespace t3orb;
using namespace t3orb::test;
using sim::UpdateInterface;
using sim::VirtualMouse;

namespace {

// In the order a run sends them. The enum is unscoped so that its values can be passed to
// requests() without a cast.
enum : quint8 { BaseAddress = 0x01, Version = 0x02, Erase = 0x03, Write = 0x05, Restart = 0x09 };

struct EngineTest : UpdateFixture {
    // Has to stay above the engine, which is built from it.
    std::shared_ptr<OtaDeviceLink> link = std::make_shared<OtaDeviceLink>(backend);
    std::shared_ptr<OtaUpdateEngine> engine = std::make_shared<OtaUpdateEngine>(link);
    QList<double> progress;

    EngineTest() {
        engine->setProgressCallback([this](double p) { progress.append(p); });
    }

    bool update(const QByteArray &image, const QString &name = QStringLiteral("T3ORB Wired")) {
        return run(
            engine->startUpdate(VirtualMouse::CableVendorId, VirtualMouse::ProductId, name, image));
    }
    static QByteArray image(qsizetype size) {
        return UpdateInterface::makeImage(QStringLiteral("1.0.0"), size);
    }
};

// Sizes and what the mouse must receive for them on the update interface (54-byte packets).
struct SizeCase {
    // Erases are the size divided by 4096 and packets the size divided by 54, both rounded up. For
    // 8193 that is 3 and 152; 151 full packets carry 8154 bytes and leave 39 for the last.
    qsizetype size;
    int erases;
    int packets;
    int lastCarries;
};

class EngineSizes : public EngineTest, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(EngineSizes, WritesTheWholeImageAndTheMouseRunsIt) {
    const SizeCase c = GetParam();
    plug();
    const QByteArray firmware = image(c.size);
    ASSERT_TRUE(update(firmware));

    const QList<QByteArray> erases = requests(Erase);
    ASSERT_EQ(erases.size(), c.erases);
    for (int k = 0; k < c.erases; ++k) {
        EXPECT_EQ(little(erases[k], 1, 2), 6u);
        // Sector addresses go up by 4096: the third erase starts 8192 bytes past the base.
        EXPECT_EQ(little(erases[k], 3, 4), UpdateInterface::BaseAddress + 4096u * k);
    }
    const QList<QByteArray> packets = requests(Write);
    ASSERT_EQ(packets.size(), c.packets);
    for (int i = 0; i < packets.size(); ++i) {
        // A header of 9 bytes and a payload of 54. The length field counts both, while the address
        // moves on by the payload alone, so packet 2 goes to base + 108.
        ASSERT_EQ(packets[i].size(), 63);
        EXPECT_EQ(little(packets[i], 1, 2), 63u) << "packet size, packet " << i;
        EXPECT_EQ(little(packets[i], 3, 4), UpdateInterface::BaseAddress + 54u * i);
        EXPECT_EQ(little(packets[i], 7, 2), 54u) << "declared payload, packet " << i;
    }
    const QByteArray last = packets.last();
    EXPECT_EQ(last.mid(9, c.lastCarries), firmware.right(c.lastCarries));
    EXPECT_EQ(last.mid(9 + c.lastCarries), QByteArray(54 - c.lastCarries, 0))
        << "the last packet is filled with zeros to its declared size";

    const QList<QByteArray> restart = requests(Restart);
    ASSERT_EQ(restart.size(), 1);
    EXPECT_EQ(little(restart[0], 1, 2), 8u);
    // The real size, without the zeros that fill the last packet: an image of 100 bytes travels in
    // two packets with 108 payload bytes, yet 100 is sent here.
    EXPECT_EQ(little(restart[0], 3, 4), quint32(c.size));
    EXPECT_EQ(little(restart[0], 7, 4), OtaCrc32::app_otas_crc_cal(firmware, c.size));
    // The checksum leaves out the first 256 bytes, so a small image has nothing to sum.
    if (c.size <= 256) {
        EXPECT_EQ(little(restart[0], 7, 4), 0u);
    }

    EXPECT_EQ(boot().image(), firmware);
    EXPECT_EQ(mouse->state().firmwareVersion, QStringLiteral("100"));
    EXPECT_EQ(engine->otaBaseAddress, UpdateInterface::BaseAddress);
    EXPECT_EQ(engine->otaDevVersion, 0x00000905u) << "the version before the update, 0.9.5";
}

INSTANTIATE_TEST_SUITE_P(Sizes, EngineSizes,
                         ::testing::Values(SizeCase{8192, 2, 152, 38}, SizeCase{8193, 3, 152, 39},
                                           SizeCase{4096, 1, 76, 46}, SizeCase{256, 1, 5, 40},
                                           SizeCase{100, 1, 2, 46},
                                           SizeCase{409600, 100, 7586, 10}));

TEST_F(EngineTest, ProgressRunsFromZeroToHundredThroughTheSteps) {
    plug();
    ASSERT_TRUE(update(image(8192)));
    ASSERT_GE(progress.size(), 6);
    // The steps before the first sector is erased. Erasing then shares out the range from 10 to
    // 15, which puts the first of two sectors at 12.5 and the second at 15.
    EXPECT_EQ(progress.mid(0, 4), (QList<double>{0, 5, 6, 10}));
    EXPECT_EQ(progress[4], 12.5) << "after the first of two sectors";
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_EQ(progress.count(15.0), 2) << "the last erase and the step's own 15";
    EXPECT_EQ(progress.mid(progress.size() - 3), (QList<double>{95, 95, 100}));
}

TEST_F(EngineTest, RefusesTooLargeOrEmptyImagesBeforeAnyRequest) {
    for (qsizetype size : {qsizetype(409601), qsizetype(0)}) {
        // Each round gets a mouse of its own, so a request counted here can't come from the round
        // before.
        plug();
        CapturedLog log("t3orb.firmware");
        EXPECT_FALSE(update(image(size)));
        EXPECT_EQ(boot().requestCount(), 0) << size;
        EXPECT_EQ(mouse->state().firmwareVersion, QStringLiteral("095"));
        EXPECT_TRUE(log.contains(size ? QStringLiteral("[ERROR] 固件文件过大: 409601")
                                      : QStringLiteral("[ERROR] 固件文件为空")));
        backend.unplug(mouse.get());
    }
}

// A fault at one request, and how far the run got.
struct FaultCase {
    const char *name;
    // Three erases put the packets at request 6 and up, so request 10 is the fifth packet.
    int atRequest; // requests: 1 base address, 2 version, 3.. erases (3 here), 6.. packets
    bool silent;   // otherwise the reply's echo is wrong
    const char *logLine;
    int erases;
    int packets;
};

class EngineFaults : public EngineTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(EngineFaults, EndTheRunAtTheFirstBadReply) {
    const FaultCase c = GetParam();
    plug();
    if (c.silent)
        boot().faults().silentFrom = c.atRequest;
    else
        boot().faults().wrongEchoAt = c.atRequest;
    CapturedLog log("t3orb.firmware");
    // Three sectors, so that an erase can fail with another one before or after it.
    EXPECT_FALSE(update(image(3 * 4096)));
    EXPECT_EQ(requests(Erase).size(), c.erases);
    EXPECT_EQ(requests(Write).size(), c.packets);
    // Without a restart request the mouse keeps running its old firmware, whatever was erased or
    // written.
    EXPECT_TRUE(requests(Restart).isEmpty());
    EXPECT_TRUE(log.contains(QString::fromUtf8(c.logLine)))
        << log.lines().join(u'\n').toStdString();
    EXPECT_EQ(boot().restarts(), 0);
    EXPECT_EQ(mouse->state().firmwareVersion, QStringLiteral("095"));
}

// The counts include the request that failed: a wrong echo at request 4 is the second erase, and
// silence at request 5 the third. The last argument names each test after its case, and such names
// may hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Faults, EngineFaults,
    ::testing::Values(FaultCase{"SilentBase", 1, true, "[ERROR] 获取基地址失败", 0, 0},
                      FaultCase{"WrongVersionEcho", 2, false, "[ERROR] 获取版本失败", 0, 0},
                      FaultCase{"WrongEraseEcho", 4, false, "[ERROR] 擦除失败", 2, 0},
                      FaultCase{"SilentErase", 5, true, "[ERROR] 擦除失败", 3, 0},
                      FaultCase{"WrongWriteEcho", 10, false, "[ERROR] 写入数据失败", 3, 5},
                      FaultCase{"SilentWrite", 10, true, "[ERROR] 数据包 5 发送失败：设备无响应", 3,
                                5}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(EngineTest, AMouseThatVanishesMidWriteEndsTheRun) {
    plug();
    // Two erases take requests 3 and 4, so request 20 is packet 16 and the mouse has received 15.
    boot().faults().unplugBeforeRequest = 20;
    CapturedLog log("t3orb.firmware");
    EXPECT_FALSE(update(image(8192)));
    EXPECT_TRUE(log.contains(QStringLiteral("[ERROR] 数据包 16 发送失败：设备无响应")));
    EXPECT_TRUE(log.contains(QStringLiteral("[ERROR] 写入数据失败")));
    EXPECT_EQ(requests(Write).size(), 15);
    EXPECT_EQ(boot().restarts(), 0);
}

// What happens to the restart of an 8192-byte image (requests: 1 base address, 2 version, 3-4
// erases, 5-156 packets, 157 restart), and whether the run may call itself a success.
TEST_F(EngineTest, OnlyARestartThatLeftAndWasNotRefusedEndsTheRunWell) {
    // The corrupted request 20 is packet 16, which carries bytes 810 to 863 of the image. It lies
    // past the 256 bytes the checksum skips; damage within those would not change the sum. The
    // packet itself is answered as usual, so the fault comes to light only at the restart.
    const struct {
        const char *what;
        void (*fault)(sim::SimDevice::Faults &);
        bool succeeds;
        int restarts;        // the virtual mouse's own count: a silent one takes nothing
        const char *logLine; // of a failure
    } cases[] = {
        {"answered", [](sim::SimDevice::Faults &) {}, true, 1, ""},
        {"unanswered: the mouse may restart before it answers",
         [](sim::SimDevice::Faults &f) { f.silentFrom = 157; }, true, 0, ""},
        {"refused: a packet was corrupted on its way, the checksum does not match",
         [](sim::SimDevice::Faults &f) { f.corruptRequest = 20; }, false, 0,
         "[ERROR] 设备拒绝重启，未采用新固件 (应答 0xee)"},
        {"never sent: the mouse was unplugged before it",
         [](sim::SimDevice::Faults &f) { f.unplugBeforeRequest = 157; }, false, 0,
         "[ERROR] 重启命令未能发出"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        plug();
        c.fault(boot().faults());
        CapturedLog log("t3orb.firmware");
        const QByteArray firmware = image(8192);
        EXPECT_EQ(update(firmware), c.succeeds);
        // The list grows over all cases, so only its last entry tells about this one. 95 is where
        // a run stands while it asks for the restart.
        EXPECT_EQ(progress.last(), c.succeeds ? 100 : 95);
        if (!c.succeeds) {
            EXPECT_TRUE(log.contains(QString::fromUtf8(c.logLine)))
                << log.lines().join(u'\n').toStdString();
            EXPECT_TRUE(log.contains(QStringLiteral("[ERROR] 重启设备失败")));
        }
        EXPECT_EQ(boot().restarts(), c.restarts);
        EXPECT_EQ(mouse->state().firmwareVersion, c.restarts ? "100" : "095");
        backend.unplug(mouse.get());
    }
}

TEST_F(EngineTest, UsesTheFallbackInterfaceWithFullLengthReports) {
    plug(VirtualMouse::UpdatePort::Fallback);
    const QByteArray firmware = image(8192);
    ASSERT_TRUE(update(firmware));
    EXPECT_EQ(engine->reportId, 0);
    EXPECT_EQ(engine->reportOffset, 0);
    // One byte more than on the update interface: reports here are 64 bytes long, and 9 of them
    // are the header.
    EXPECT_EQ(engine->uartOtaSendBuffLen, 55);
    const QList<QByteArray> packets = requests(Write);
    // 148 full packets carry 8140 bytes; the last holds the remaining 52 but still declares 55.
    ASSERT_EQ(packets.size(), 149); // 8192 / 55, rounded up
    for (const QByteArray &packet : packets) {
        ASSERT_EQ(packet.size(), 64) << "55 payload bytes behind a 9-byte header";
        EXPECT_EQ(little(packet, 1, 2), 64u);
        EXPECT_EQ(little(packet, 7, 2), 55u);
    }
    for (const sim::SimDevice::Frame &frame : boot().frames()) {
        if (frame.direction == sim::SimDevice::Frame::Received) {
            EXPECT_EQ(frame.reportId, 0);
        }
    }
    EXPECT_EQ(boot().image(), firmware);
    EXPECT_EQ(mouse->state().firmwareVersion, QStringLiteral("100"));
}

TEST_F(EngineTest, FindsNoUpdateInterfaceBehindTheReceiver) {
    plug(VirtualMouse::UpdatePort::Update, VirtualMouse::Link::Receiver);
    // Makes sure of the setup: behind the receiver there is no update interface that could be
    // found.
    ASSERT_EQ(mouse->updateInterface(), nullptr);
    CapturedLog log("t3orb.firmware");
    EXPECT_FALSE(run(engine->startUpdate(VirtualMouse::ReceiverVendorId, VirtualMouse::ProductId,
                                         QStringLiteral("OSKELD QX7 A"), image(8192))));
    EXPECT_TRUE(log.contains(QStringLiteral("[ERROR] 未找到升级设备")));
    EXPECT_TRUE(log.contains(QStringLiteral("未找到匹配的设备")));
    EXPECT_EQ(mouse->requestCount(), 0) << "the settings interface is never written";
    EXPECT_FALSE(mouse->opened());
}

TEST_F(EngineTest, ASecondRunFindsTheOpenInterfaceAgain) {
    plug();
    ASSERT_TRUE(update(image(4096)));
    // A finished run does not close the interface; here nothing else does either, so the second
    // run can take up the same device.
    const HidDevicePtr first = link->device;
    ASSERT_TRUE(first && first->opened());
    // Another version, size and content, so that nothing left from the first image could pass for
    // the second.
    const QByteArray second = UpdateInterface::makeImage(QStringLiteral("1.0.1"), 5000, 9);
    ASSERT_TRUE(update(second));
    EXPECT_EQ(link->device, first);
    EXPECT_EQ(boot().image(), second);
    EXPECT_EQ(mouse->state().firmwareVersion, QStringLiteral("101"));
}

} // namespace
