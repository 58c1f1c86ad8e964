#pragma once

#include <QList>
#include <QPointF>
#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>

namespace t3orb::keys {

// The mouse picture box that every hotspot length is measured in (origin top left, y down).
inline constexpr double PictureWidth = 252;
inline constexpr double PictureHeight = 476;

// One straight connector between a label and its dot: a 1 px stroke from `start`, `length` long,
// turned `rotation` degrees clockwise about its start.
struct HotspotSegment {
    QPointF start;
    double length = 0;
    double rotation = 0;

    QPointF end() const;
    bool operator==(const HotspotSegment &) const = default;
};

// Where a button's label, its two connector segments and its dot stand on the mouse picture.
// The label's horizontal place is one edge: its left edge `labelLeft` from the picture's left, or
// its right edge `labelRight` from the picture's right, whichever the layout gives.
struct Hotspot {
    int index = 0; // the button whose MouseKey has this index
    QString keyName;
    std::optional<double> labelLeft;
    std::optional<double> labelRight;
    double labelTop = 0;
    HotspotSegment line1;
    HotspotSegment line2;
    QPointF dot; // top left corner of the 12 × 12 dot

    // The x of the label's left edge in picture coordinates for a label `width` wide.
    double labelX(double width) const;
    bool operator==(const Hotspot &) const = default;
};

inline constexpr double LabelHeight = 40;
inline constexpr double DotSize = 12;

// The hotspots of a layout document's `keysLayout` list, entry i for button i. An entry without a
// usable label edge is skipped, so a broken document shows fewer hotspots rather than wrong ones.
QList<Hotspot> hotspotsOf(const nlohmann::ordered_json &keysLayout);

} // namespace t3orb::keys
