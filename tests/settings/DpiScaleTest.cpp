/*
 * Checks the mapping between DPI values and slider positions from 0 to 100 in both directions, and
 * the rounding of typed values before they are stored. The track is linear between neighbouring
 * marks but not as a whole, so low values get more room than high ones.
 */
#include "settings/DpiScale.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <limits>

using namespace t3orb;

namespace {

// The limits of the layout the device list names.
dpi::Limits qx7() {
    return dpi::Limits::fromJson(nlohmann::ordered_json::parse(R"({
        "min": 200, "max": 26000, "dpi_step": 50, "defaultCount": 6, "defaultSelected": 1,
        "sliderMarks": [200, 2400, 4500, 6400, 8600, 26000]})"));
}

TEST(DpiScale, MarksBelowTheMaximumShareTheLeftHalf) {
    const dpi::Limits limits = qx7();
    const struct {
        int value;
        // Five marks lie below the maximum and make four equal steps over the left half: 50 / 4 =
        // 12.5 each. The right half runs from 8600 to 26000.
        double position;
    } anchors[] = {{200, 0}, {2400, 12.5}, {4500, 25}, {6400, 37.5}, {8600, 50}, {26000, 100}};
    for (const auto &a : anchors) {
        EXPECT_DOUBLE_EQ(dpi::positionOf(a.value, limits), a.position) << a.value;
        EXPECT_EQ(dpi::valueAt(a.position, limits), a.value) << a.position;
    }
    // Midway through the right half: 8600 + 17400 / 2 = 17300.
    EXPECT_EQ(dpi::valueAt(75, limits), 17300);
    EXPECT_NEAR(dpi::positionOf(1600, limits), 1400.0 / 2200.0 * 12.5, 1e-9);
    // Outside the track and the limits: held at the ends.
    EXPECT_EQ(dpi::valueAt(-5, limits), 200);
    EXPECT_EQ(dpi::valueAt(140, limits), 26000);
    EXPECT_DOUBLE_EQ(dpi::positionOf(100, limits), 0);
    EXPECT_DOUBLE_EQ(dpi::positionOf(30000, limits), 100);
}

TEST(DpiScale, DegenerateMarkListsPinTheSlider) {
    dpi::Limits onlyMax = qx7();
    // With no mark below the maximum there is no segment to slide along, so each position gives
    // the minimum.
    onlyMax.marks = {26000};
    EXPECT_DOUBLE_EQ(dpi::positionOf(6400, onlyMax), 0);
    for (double position : {0.0, 33.3, 100.0})
        EXPECT_EQ(dpi::valueAt(position, onlyMax), 200) << position;

    dpi::Limits oneMark = qx7();
    oneMark.marks = {1000, 26000};
    EXPECT_DOUBLE_EQ(dpi::positionOf(1000, oneMark), 0);
    // A single lower mark leaves one segment over the whole track: 1000 + 25000 / 2 = 13500.
    EXPECT_EQ(dpi::valueAt(50, oneMark), 13500);
}

TEST(DpiScale, MissingMembersFallBackAndCommitsSnapAndClamp) {
    const dpi::Limits fallback = dpi::Limits::fromJson(nlohmann::ordered_json::object());
    EXPECT_EQ(fallback.min, 200);
    EXPECT_EQ(fallback.max, 24000);
    EXPECT_EQ(fallback.step, 50);
    EXPECT_EQ(fallback.marks.size(), 11);

    const dpi::Limits limits = qx7();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Snapping to the step of 50 rounds half up: 1225 is 24.5 steps and becomes 1250, 1224 becomes
    // 1200. 26049 would snap to 26050, so the limit has to hold after snapping too. A missing
    // value or NaN gives the minimum, and 1e12, too large for an int, the maximum.
    const struct {
        std::optional<double> typed;
        int stored;
    } commits[] = {{1225, 1250},        {1224, 1200}, {130, 200},  {26049, 26000},
                   {std::nullopt, 200}, {nan, 200},   {-400, 200}, {1e12, 26000}};
    for (const auto &c : commits)
        EXPECT_EQ(dpi::committedValue(c.typed, limits), c.stored) << c.typed.value_or(-1);
}

} // namespace
