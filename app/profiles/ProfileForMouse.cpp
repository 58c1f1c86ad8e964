/*
 * Builds the complete settings for the mouse from a profile that may be partial or out of range,
 * with the layout's defaults as the base. configFor lays the profile's numbers over the default
 * record and then holds the members in range one by one; keysFor walks the default buttons and
 * lets keyFrom replace one where the profile's entry is usable. The profile is only read, and bad
 * values are replaced without an error.
 */
#include "ProfileForMouse.h"

#include "protocol/DeviceLayout.h"
#include "protocol/NumericField.h"
#include "settings/DpiScale.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <optional>

namespace t3orb {

namespace {

constexpr int LeftButton = 0;
constexpr int ByteMax = 0xFF;
// Each member's range on the mouse; the DPI values follow the layout's limits instead.
constexpr int MaxReportRate = MouseConfig::ReportRateCodes - 1;
constexpr int MaxDebounceMs = 20;
constexpr int MaxSleepMinutes = 100;
// Together 0x31. configFor masks with it, since these are separate bits and a range would not fit:
// 0x13 becomes 0x11.
constexpr int SensorBits = 0x01 | 0x10 | 0x20;

// Clamps while the value is still a long long, so the narrowing to int cannot overflow. low must
// not be above high, or std::clamp is undefined.
int held(long long value, int low, int high) {
    return int(std::clamp<long long>(value, low, high));
}

MouseConfig configFor(const nlohmann::ordered_json &profile, const DefaultsRecord &defaults) {
    // The round trip through MouseConfig gives the member names that may be overridden; other
    // names in the profile are ignored.
    nlohmann::ordered_json merged = MouseConfig::fromJson(defaults.config).toJson();
    const auto given = profile.find("defaultConfig");
    if (given != profile.end() && given->is_object()) {
        for (const auto &[name, value] : given->items()) {
            // Held to a plain int's range here; each member's own range follows below.
            if (const std::optional<long long> number = numericFieldValue(value);
                number && merged.contains(name))
                merged[name] = held(*number, -1'000'000'000, 1'000'000'000);
        }
    }
    MouseConfig c = MouseConfig::fromJson(merged);
    const dpi::Limits limits = dpi::Limits::fromJson(defaults.dpiConfig);
    // std::max keeps the range valid when the limits come with max below min.
    for (int level = 0; level < MouseConfig::DpiLevels; ++level)
        c.setDpiValue(level, held(c.dpiValue(level), limits.min, std::max(limits.min, limits.max)));
    // The count comes first because the index depends on it: count 3 and index 5 give index 2.
    c.dpi_count = held(c.dpi_count, 1, MouseConfig::DpiLevels);
    c.dpi_flag = held(c.dpi_flag, 0, ByteMax);
    c.dpi_index = held(c.dpi_index, 0, c.dpi_count - 1);
    c.report_rate = held(c.report_rate, 0, MaxReportRate);
    c.scroll_flag = held(c.scroll_flag, 0, 1);
    c.lod_value = held(c.lod_value, 1, 2);
    c.sensor_flag &= SensorBits;
    c.key_respond = held(c.key_respond, 0, MaxDebounceMs);
    c.sleep_light = held(c.sleep_light, 0, MaxSleepMinutes);
    c.wakeup_flag = held(c.wakeup_flag, 0, 1);
    c.move_light_flag = held(c.move_light_flag, 0, 1);
    c.lighting_effect = held(c.lighting_effect, 0, ByteMax);
    c.highspeed_mode = held(c.highspeed_mode, 0, ByteMax);
    return c;
}

// The profile's own assignment of a button, or none when it gives no usable one.
std::optional<MouseKey> keyFrom(const nlohmann::ordered_json &entry, const MouseKey &fallback) {
    if (!entry.is_object())
        return std::nullopt;
    const auto type = entry.find("type");
    const std::optional<long long> typeValue =
        type == entry.end() ? std::nullopt : numericFieldValue(*type);
    if (!typeValue || *typeValue < 0 || *typeValue > ByteMax || !isAssignedType(int(*typeValue)))
        return std::nullopt;
    // Starts from the default so that its name stays when type and codes turn out equal.
    MouseKey key = fallback;
    key.type = int(*typeValue);
    int *codes[] = {&key.code1, &key.code2, &key.code3};
    const char *names[] = {"code1", "code2", "code3"};
    for (int i = 0; i < 3; ++i) {
        const auto member = entry.find(names[i]);
        if (member == entry.end()) {
            *codes[i] = 0; // the byte rule: a missing value is 0
            continue;
        }
        // A code that is present but unusable, such as 300, rejects the whole entry, not just the
        // code.
        const std::optional<long long> code = numericFieldValue(*member);
        if (!code || *code < 0 || *code > ByteMax)
            return std::nullopt;
        *codes[i] = int(*code);
    }
    const bool asDefault = key.type == fallback.type && key.code1 == fallback.code1 &&
                           key.code2 == fallback.code2 && key.code3 == fallback.code3;
    if (!asDefault) {
        const auto name = entry.find("keyName");
        key.keyName = name != entry.end() && name->is_string()
                          ? QString::fromStdString(name->get<std::string>())
                          : QString();
    }
    return key;
}

MouseKeyList keysFor(const nlohmann::ordered_json &profile, const DefaultsRecord &defaults) {
    const auto given = profile.find("mouseKeys");
    const bool hasList = given != profile.end() && given->is_array();
    MouseKeyList keys;
    // The defaults set the length: surplus entries in the profile are dropped and absent ones
    // filled.
    for (qsizetype i = 0; i < defaults.keys.size(); ++i) {
        const MouseKey &fallback = defaults.keys[i];
        std::optional<MouseKey> key;
        if (i != LeftButton && hasList && std::size_t(i) < given->size())
            key = keyFrom((*given)[std::size_t(i)], fallback);
        keys.append(key.value_or(fallback));
    }
    return keys;
}

} // namespace

MouseSettings settingsForMouse(const nlohmann::ordered_json &profile,
                               const DefaultsRecord &defaults) {
    // An empty object has no members to find, so the result is the defaults, still held in range.
    if (!profile.is_object())
        return {configFor(nlohmann::ordered_json::object(), defaults),
                keysFor(nlohmann::ordered_json::object(), defaults)};
    return {configFor(profile, defaults), keysFor(profile, defaults)};
}

} // namespace t3orb
