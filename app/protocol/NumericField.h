#pragma once

#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>

namespace t3orb {

// How a code stored as a number or as text becomes an integer: text is read in base 16, with or
// without "0x", as far as it has hex digits ("0x20" and "20" give 32, "0xff" 255); a number is
// taken as it is (its integer part, held to the range of long long); anything else gives 0.
long long numericField(const QString &text);
long long numericField(const nlohmann::ordered_json &value);
// The same reading, but none where the 0 above would stand for "no number here" (text without
// a hex digit, null, booleans, arrays, objects), for callers that put a default in its place.
std::optional<long long> numericFieldValue(const nlohmann::ordered_json &value);

} // namespace t3orb
