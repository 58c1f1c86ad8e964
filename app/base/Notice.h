#pragma once

#include <QString>

namespace t3orb {

// A short message for the person: what a screen's model says, as data; the window shows it as a
// transient notice at its top, centred unless it belongs beside what it speaks of (top right).
// An empty title shows the text alone.
struct Notice {
    enum class Kind { Success, Error, Info, Warning };
    enum class Place { TopCentre, TopRight };
    Kind kind = Kind::Info;
    QString text;
    int durationMs = 3000;
    QString title;
    Place place = Place::TopCentre;

    bool operator==(const Notice &) const = default;
};

} // namespace t3orb
