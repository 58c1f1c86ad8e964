#pragma once

#include <cmath>
#include <cstdint>

namespace t3orb {

// How any value becomes one report byte: its integer part reduced modulo 256 (so -1 is 255 and
// 256 is 0); a value that is not a finite number becomes 0.
inline std::uint8_t toReportByte(long long value) {
    return static_cast<std::uint8_t>(((value % 256) + 256) % 256);
}

inline std::uint8_t toReportByte(double value) {
    if (!std::isfinite(value))
        return 0;
    return toReportByte(static_cast<long long>(std::fmod(std::trunc(value), 256.0)));
}

inline std::uint8_t toReportByte(int value) {
    return toReportByte(static_cast<long long>(value));
}

} // namespace t3orb
