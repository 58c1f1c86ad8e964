#pragma once

#include <QList>
#include <QString>

#include <nlohmann/json_fwd.hpp>

namespace t3orb {

// One button's assignment: the four bytes the mouse stores, and how the program names it.
struct MouseKey {
    int index = 0;    // button position; 0 is the left button
    int keyValue = 0; // the same number as index
    QString keyName;  // a translation key or literal text
    QString lang;     // always empty
    int type = 0;
    int code1 = 0;
    int code2 = 0;
    int code3 = 0;

    bool operator==(const MouseKey &) const = default;

    nlohmann::ordered_json toJson() const;
    // The codes may be numbers or hex text ("0x20").
    static MouseKey fromJson(const nlohmann::ordered_json &json);
};

using MouseKeyList = QList<MouseKey>;

} // namespace t3orb
