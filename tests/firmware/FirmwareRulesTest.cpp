/*
 * Pins down the plain calculations an update rests on: the checksum the mouse compares before it
 * restarts, the file size shown to the user, and the order of versions. The expected values are
 * fixed numbers, except where two ways to the same checksum are compared with each other.
 */
#include "firmware/FirmwareRelease.h"
#include "firmware/OtaCrc32.h"
#include "firmware/OtaUpdateEngine.h"
#include "sim/UpdateInterface.h"

#include <gtest/gtest.h>

using namespace t3orb;

// The table is that of the common CRC-32, but the result is not: that one gives 0xCBF43926 for
// 123456789. A library function can't take its place.
TEST(OtaCrc32, FollowsTheSignedRegisterRule) {
    EXPECT_EQ(OtaCrc32::crc_table[1], 0x77073096u);
    EXPECT_EQ(OtaCrc32::crc_table[255], 0x2D02EF8Du);
    EXPECT_EQ(OtaCrc32::crc32CalByByte(0, "123456789", 0, 9), 0x6A8517BDu);
    EXPECT_EQ(OtaCrc32::crc32CalByByte(0, "abc", 0, 3), 0x137D989Bu);
    // Continuing from a value is the same as one pass over both parts.
    const QByteArray text = "123456789";
    EXPECT_EQ(OtaCrc32::crc32CalByByte(OtaCrc32::crc32CalByByte(0, text, 0, 4), text, 4, 5),
              0x6A8517BDu);
    EXPECT_EQ(OtaCrc32::app_otas_crc_cal_all(text), 0x6A8517BDu);
}

TEST(OtaCrc32, RestartChecksumSkipsTheFirst256Bytes) {
    const QByteArray image = sim::UpdateInterface::makeImage(QStringLiteral("1.0.0"), 1000);
    EXPECT_EQ(OtaCrc32::app_otas_crc_cal(image, 256), 0u);
    EXPECT_EQ(OtaCrc32::app_otas_crc_cal(image, 100), 0u);
    EXPECT_EQ(OtaCrc32::app_otas_crc_cal(image, 1000),
              OtaCrc32::crc32CalByByte(0, image, 256, 744));
    QByteArray otherHeader = image;
    otherHeader[0] = char(~otherHeader[0]);
    EXPECT_EQ(OtaCrc32::app_otas_crc_cal(otherHeader, 1000),
              OtaCrc32::app_otas_crc_cal(image, 1000));
    // The virtual mouse's boot loader computes it on its own; both must agree.
    for (int size : {257, 300, 4096, 409600}) {
        const QByteArray big = sim::UpdateInterface::makeImage(QStringLiteral("1.0.0"), size, 7);
        EXPECT_EQ(OtaCrc32::app_otas_crc_cal(big, size), sim::UpdateInterface::checksum(big, size))
            << size;
    }
}

// Units step by 1024 and at most two decimals are kept, without trailing zeros: 8193 / 1024 is
// 8.001 and shows as 8, 1500000 / 1048576 is 1.4305 and shows as 1.43.
TEST(FirmwareRules, FormatsFileSizes) {
    const struct {
        qint64 bytes;
        const char *text;
    } cases[] = {{0, "0 Bytes"}, {1, "1 Bytes"},     {1000, "1000 Bytes"}, {1536, "1.5 KB"},
                 {8193, "8 KB"}, {409600, "400 KB"}, {1048576, "1 MB"},    {1500000, "1.43 MB"}};
    for (const auto &c : cases)
        EXPECT_EQ(OtaUpdateEngine::formatFileSize(c.bytes), QString::fromLatin1(c.text)) << c.bytes;
}

// Missing parts count as zero, so 1.0 equals 1.0.0 and an empty version equals 0.0.
TEST(FirmwareRules, ComparesVersionsNumberByNumber) {
    const struct {
        const char *a;
        const char *b;
        int order;
    } cases[] = {{"0.9.5", "1.0.0", -1},  {"1.0.0", "1.0.0", 0},  {"1.0.5", "1.0.0", 1},
                 {"1.0", "1.0.0", 0},     {"1.10.0", "1.9.0", 1}, {"2", "1.9.9", 1},
                 {"1.0.0.1", "1.0.0", 1}, {"", "0.0", 0}};
    for (const auto &c : cases) {
        const int order =
            firmware::compareVersions(QString::fromLatin1(c.a), QString::fromLatin1(c.b));
        // Reduced to -1, 0 or 1, because only the sign of the result is relied on.
        EXPECT_EQ((order > 0) - (order < 0), c.order) << c.a << " vs " << c.b;
    }
}
