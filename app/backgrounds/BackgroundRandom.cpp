/*
 * Scales one draw of next() to a whole number in a closed range, and seeds SeededRandom from
 * std::random_device.
 */
#include "BackgroundRandom.h"

#include <algorithm>
#include <cmath>

namespace t3orb::home {

int BackgroundRandom::integer(int low, int high) {
    const int drawn = low + static_cast<int>(std::floor(next() * (high - low + 1)));
    // The clamp covers a next() that returns exactly 1, which would otherwise give high + 1.
    return std::clamp(drawn, low, high);
}

SeededRandom::SeededRandom() : m_engine(std::random_device{}()) {}

} // namespace t3orb::home
