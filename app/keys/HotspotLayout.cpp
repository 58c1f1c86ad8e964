/*
 * Reads button hotspots from a JSON list and works out where their parts lie on the mouse picture.
 * hotspotsOf builds the records, skipping entries it cannot place, and numberAt keeps an absent or
 * non-numeric field distinct from a real 0 until the caller picks a fallback. end and labelX later
 * derive positions from the stored values.
 */
#include "HotspotLayout.h"

#include <nlohmann/json.hpp>

#include <QtMath>

namespace t3orb::keys {

namespace {

std::optional<double> numberAt(const nlohmann::ordered_json &entry, const char *field) {
    const auto found = entry.find(field);
    if (found == entry.end() || !found->is_number())
        return std::nullopt;
    return found->get<double>();
}

HotspotSegment segmentOf(const nlohmann::ordered_json &entry, const char *left, const char *top,
                         const char *width, const char *rotate) {
    // The stroke is drawn one pixel below the given top, where the layout's lines were measured.
    return HotspotSegment{
        QPointF(numberAt(entry, left).value_or(0), numberAt(entry, top).value_or(0) + 1),
        numberAt(entry, width).value_or(0), numberAt(entry, rotate).value_or(0)};
}

} // namespace

QPointF HotspotSegment::end() const {
    const double radians = qDegreesToRadians(rotation);
    // With y pointing down, a positive angle turns clockwise: length 10 at 90 degrees ends 10
    // below start.
    return start + QPointF(length * std::cos(radians), length * std::sin(radians));
}

double Hotspot::labelX(double width) const {
    if (labelLeft)
        return *labelLeft;
    // On the 252 wide picture, labelRight 20 and width 60 give 172.
    return PictureWidth - labelRight.value_or(0) - width;
}

QList<Hotspot> hotspotsOf(const nlohmann::ordered_json &keysLayout) {
    QList<Hotspot> hotspots;
    if (!keysLayout.is_array())
        return hotspots;
    for (std::size_t i = 0; i < keysLayout.size(); ++i) {
        const nlohmann::ordered_json &entry = keysLayout[i];
        if (!entry.is_object())
            continue;
        Hotspot spot;
        // The index counts JSON entries, not kept hotspots: if entry 1 is skipped, the next one
        // still has index 2.
        spot.index = int(i);
        if (const auto name = entry.find("keyName"); name != entry.end() && name->is_string())
            spot.keyName = QString::fromStdString(name->get<std::string>());
        spot.labelLeft = numberAt(entry, "keyLeft");
        spot.labelRight = numberAt(entry, "keyRight");
        // Equal means both edges or neither. labelX would otherwise ignore the right edge, or take
        // a missing one as 0.
        if (spot.labelLeft.has_value() == spot.labelRight.has_value())
            continue;
        spot.labelTop = numberAt(entry, "keyTop").value_or(0);
        spot.line1 = segmentOf(entry, "line1Left", "line1Top", "line1Width", "line1Rotate");
        spot.line2 = segmentOf(entry, "line2Left", "line2Top", "line2Width", "line2Rotate");
        spot.dot = QPointF(numberAt(entry, "keyDotLeft").value_or(0),
                           numberAt(entry, "keyDotTop").value_or(0));
        hotspots.append(spot);
    }
    return hotspots;
}

} // namespace t3orb::keys
