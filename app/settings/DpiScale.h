#pragma once

#include <QList>

#include <nlohmann/json_fwd.hpp>

#include <optional>

namespace t3orb::dpi {

// The limits of the DPI levels as a layout document's `dpiConfig` gives them, with the fallbacks
// the screen draws with where a member is missing.
struct Limits {
    int min = 200;
    int max = 24000;
    int step = 50;
    int defaultCount = 6;
    int defaultSelected = 0;
    QList<int> marks{200, 1000, 2000, 4000, 6000, 8000, 10000, 12000, 16000, 20000, 24000};

    static Limits fromJson(const nlohmann::ordered_json &dpiConfig);
};

// A value where the level has none.
inline constexpr int MissingLevelValue = 800;

// Slider positions run from 0 to 100. The marks below the maximum share the left half evenly,
// whatever their values, and the stretch from the highest of them to the maximum takes the right
// half, so the low values people use most get most of the track.
double positionOf(int value, const Limits &limits);
// The value at a slider position, rounded to a whole number but not snapped to the step.
int valueAt(double position, const Limits &limits);

// What a commit stores: nearest multiple of the step (halves up), then clamped to the limits; a
// value that is not a number becomes the minimum.
int committedValue(std::optional<double> value, const Limits &limits);

} // namespace t3orb::dpi
