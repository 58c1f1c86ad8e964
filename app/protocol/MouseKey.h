#pragma once

#include <QList>
#include <QString>

#include <nlohmann/json_fwd.hpp>

namespace t3orb {

// Assignment types of the four-byte button record (MouseKey::type).
namespace assignment {
inline constexpr int keyboard = 0x10;
inline constexpr int mouseButton = 0x20;
inline constexpr int mouseFunction = 0x21;
inline constexpr int consumer = 0x30;
// `code1` is the macro's list position, `code2` its loop count, `code3` its loop mode.
inline constexpr int macro = 0x70;
inline constexpr int dpiStep = 0xF0;
} // namespace assignment

// Whether a record read back from the mouse replaces the layout default of its button. Types 0x00
// and 0xFF mark a button the mouse holds nothing for; the default stays, label included.
constexpr bool isAssignedType(int type) {
    return type != 0x00 && type != 0xFF;
}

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
