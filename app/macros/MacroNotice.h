#pragma once

#include <QString>

namespace t3orb {

// A notice the macro and rapid-fire tabs give, as data for the widget to show.
struct MacroNotice {
    enum class Kind { Success, Error, Info, Warning };
    Kind kind = Kind::Info;
    QString text;
    int durationMs = 3000;

    bool operator==(const MacroNotice &) const = default;
};

} // namespace t3orb
