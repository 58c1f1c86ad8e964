#include "OtaCrc32.h"

#include <algorithm>

namespace t3orb {

namespace {

constexpr std::array<std::uint32_t, 256> makeTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}

// The image header the boot loader keeps for itself.
constexpr qsizetype UncoveredBytes = 256;
// The boot loader feeds its checksum in pieces of this size; the pieces do not change the result.
constexpr qsizetype Piece = 256;

} // namespace

const std::array<std::uint32_t, 256> OtaCrc32::crc_table = makeTable();

std::uint32_t OtaCrc32::crc32CalByByte(std::uint32_t start, const QByteArray &buffer,
                                       qsizetype offset, qsizetype length) {
    auto r = static_cast<std::int32_t>(start);
    const auto *bytes = reinterpret_cast<const std::uint8_t *>(buffer.constData());
    const qsizetype end = std::min(buffer.size(), offset + length);
    for (qsizetype i = std::max<qsizetype>(offset, 0); i < end; ++i) {
        // C++ division truncates toward zero, exactly as the firmware's does.
        const std::int32_t q = r / 256;
        const auto shifted = static_cast<std::uint32_t>(r) << 8;
        const std::uint32_t index = (static_cast<std::uint32_t>(q) ^ bytes[i]) & 0xFF;
        r = static_cast<std::int32_t>(shifted ^ crc_table[index]);
    }
    return static_cast<std::uint32_t>(r);
}

std::uint32_t OtaCrc32::app_otas_crc_cal(const QByteArray &buffer, qsizetype length) {
    std::uint32_t crc = 0;
    for (qsizetype at = UncoveredBytes; at < length; at += Piece)
        crc = crc32CalByByte(crc, buffer, at, std::min(Piece, length - at));
    return crc;
}

std::uint32_t OtaCrc32::app_otas_crc_cal_all(const QByteArray &buffer) {
    return crc32CalByByte(0, buffer, 0, buffer.size());
}

} // namespace t3orb
