#pragma once

#include <QByteArray>

#include <array>
#include <cstdint>

namespace t3orb {

// The checksum the mouse's boot loader compares with the image it received. It walks the
// standard reflected CRC-32 table, but its register update is the firmware's own: the table
// index comes from bits 8 to 15 of the register, the register is divided by 256 as a signed
// number (truncating toward zero, not shifting), and there is no inversion at either end. Any
// "fix" towards the textbook CRC makes the mouse refuse every image.
class OtaCrc32 {
public:
    static const std::array<std::uint32_t, 256> crc_table;

    // `length` bytes of `buffer` from `offset` on, continuing from `start`.
    static std::uint32_t crc32CalByByte(std::uint32_t start, const QByteArray &buffer,
                                        qsizetype offset, qsizetype length);
    // What the restart command carries: the bytes from 256 up to `length`; 0 for an image of
    // 256 bytes or fewer, whose first 256 bytes are never covered.
    static std::uint32_t app_otas_crc_cal(const QByteArray &buffer, qsizetype length);
    // The same rule over the whole buffer (for diagnostics).
    static std::uint32_t app_otas_crc_cal_all(const QByteArray &buffer);
};

} // namespace t3orb
