/*
 * Converts between DPI values and slider positions, and reads the limits that both depend on.
 * positionOf and valueAt build the same anchor list from the marks and interpolate linearly
 * between neighbouring anchors, in opposite directions. committedValue is separate: it ignores the
 * marks and only snaps and clamps. Nothing is cached, so a change of limits takes effect on the
 * next call.
 */
#include "DpiScale.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace t3orb::dpi {

namespace {

struct Anchor {
    double value;
    double position;
};

// The marks below the maximum, spread over the left half, and the maximum at the right end;
// ordered by value. Empty when no mark lies below the maximum.
QList<Anchor> anchorsOf(const Limits &limits) {
    QList<int> below;
    for (int mark : limits.marks) {
        if (mark != limits.max)
            below.append(mark);
    }
    QList<Anchor> anchors;
    const qsizetype k = below.size();
    if (k == 0)
        return anchors;
    // With the default limits ten marks lie below the maximum, so 1000 (j = 1) sits at 1 / 9 * 50,
    // about 5.6, and 20000 at 50. A single mark goes to 0, which also avoids dividing by k - 1 =
    // 0.
    for (qsizetype j = 0; j < k; ++j)
        anchors.append({double(below[j]), k == 1 ? 0.0 : double(j) / double(k - 1) * 50.0});
    anchors.append({double(limits.max), 100.0});
    // Positions were given in list order, so marks listed out of order can leave positions that
    // fall as values rise.
    std::stable_sort(anchors.begin(), anchors.end(),
                     [](const Anchor &a, const Anchor &b) { return a.value < b.value; });
    return anchors;
}

double interpolate(double x, double x0, double x1, double y0, double y1) {
    if (x1 == x0)
        return y0;
    return y0 + (x - x0) / (x1 - x0) * (y1 - y0);
}

// A member that is missing or not a number gives the fallback; a fraction is cut to its integer
// part.
int readInt(const nlohmann::ordered_json &json, const char *member, int fallback) {
    const auto it = json.find(member);
    return it != json.end() && it->is_number() ? it->get<int>() : fallback;
}

} // namespace

Limits Limits::fromJson(const nlohmann::ordered_json &dpiConfig) {
    Limits limits;
    if (!dpiConfig.is_object())
        return limits;
    limits.min = readInt(dpiConfig, "min", limits.min);
    limits.max = readInt(dpiConfig, "max", limits.max);
    limits.step = readInt(dpiConfig, "dpi_step", limits.step);
    // committedValue divides by the step, so zero or a negative step is replaced by the default.
    if (limits.step <= 0)
        limits.step = Limits().step;
    limits.defaultCount = readInt(dpiConfig, "defaultCount", limits.defaultCount);
    limits.defaultSelected = readInt(dpiConfig, "defaultSelected", limits.defaultSelected);
    const auto marks = dpiConfig.find("sliderMarks");
    if (marks != dpiConfig.end() && marks->is_array()) {
        QList<int> read;
        for (const auto &mark : *marks) {
            if (mark.is_number())
                read.append(mark.get<int>());
        }
        // An empty array also replaces the default marks; then there are no anchors, positionOf
        // gives 0 and valueAt gives the minimum.
        limits.marks = read;
    }
    return limits;
}

double positionOf(int value, const Limits &limits) {
    const QList<Anchor> anchors = anchorsOf(limits);
    if (anchors.isEmpty())
        return 0.0;
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp does
    // not allow.
    const double v = std::clamp(value, limits.min, std::max(limits.min, limits.max));
    for (const Anchor &anchor : anchors) {
        if (anchor.value == v)
            return anchor.position;
    }
    for (qsizetype i = 0; i + 1 < anchors.size(); ++i) {
        const Anchor &a = anchors[i];
        const Anchor &b = anchors[i + 1];
        if (a.value <= v && v <= b.value)
            return a.position == b.position
                       ? a.position
                       : interpolate(v, a.value, b.value, a.position, b.position);
    }
    // Reached when the value lies outside the anchors, as when the minimum is below the lowest
    // mark: the line from the first to the last anchor is used.
    return interpolate(v, anchors.first().value, anchors.last().value, anchors.first().position,
                       anchors.last().position);
}

// With the default limits, 75 is halfway between 20000 at 50 and 24000 at 100 and gives 22000; 25
// falls halfway between 6000 and 8000 and gives 7000.
int valueAt(double position, const Limits &limits) {
    const QList<Anchor> anchors = anchorsOf(limits);
    if (anchors.isEmpty())
        return limits.min;
    const double p = std::clamp(position, 0.0, 100.0);
    for (qsizetype i = 0; i + 1 < anchors.size(); ++i) {
        const Anchor &a = anchors[i];
        const Anchor &b = anchors[i + 1];
        // Neighbours are ordered by value, so the left one may have the higher position.
        const auto [low, high] = std::minmax(a.position, b.position);
        if (low <= p && p <= high)
            return a.position == b.position
                       ? int(a.value)
                       : int(std::lround(interpolate(p, a.position, b.position, a.value, b.value)));
    }
    return int(std::lround(interpolate(p, anchors.first().position, anchors.last().position,
                                       anchors.first().value, anchors.last().value)));
}

int committedValue(std::optional<double> value, const Limits &limits) {
    const double v = value && std::isfinite(*value) ? *value : double(limits.min);
    const double step = limits.step > 0 ? limits.step : Limits().step;
    // With a step of 50, 825 becomes floor(16.5 + 0.5) * 50 = 850. Clamping comes last, so a limit
    // that is no multiple of the step can still be the result.
    const double snapped = std::floor(v / step + 0.5) * step;
    return int(std::clamp(snapped, double(limits.min), double(std::max(limits.min, limits.max))));
}

} // namespace t3orb::dpi
