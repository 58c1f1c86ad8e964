/*
 * Maps each setting to its JSON name through one table of member pointers that both toJson and
 * fromJson walk, so writing and reading use the same names. A second table turns a DPI level into
 * its member. The JSON path stores values as they come; holding a level or rate to its range is
 * left to the clamp functions.
 */
#include "MouseConfig.h"

#include "NumericField.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <utility>

namespace t3orb {

namespace {

using Member = int MouseConfig::*;

// The order here is the order of the JSON output, since ordered_json keeps insertion order. A new
// setting needs an entry and a larger array size, or both directions leave it out.
constexpr std::array<std::pair<const char *, Member>, 19> Members{{
    {"lighting_effect", &MouseConfig::lighting_effect},
    {"report_rate", &MouseConfig::report_rate},
    {"dpi_count", &MouseConfig::dpi_count},
    {"dpi_flag", &MouseConfig::dpi_flag},
    {"dpi_index", &MouseConfig::dpi_index},
    {"dpi1_value", &MouseConfig::dpi1_value},
    {"dpi2_value", &MouseConfig::dpi2_value},
    {"dpi3_value", &MouseConfig::dpi3_value},
    {"dpi4_value", &MouseConfig::dpi4_value},
    {"dpi5_value", &MouseConfig::dpi5_value},
    {"dpi6_value", &MouseConfig::dpi6_value},
    {"scroll_flag", &MouseConfig::scroll_flag},
    {"lod_value", &MouseConfig::lod_value},
    {"sensor_flag", &MouseConfig::sensor_flag},
    {"key_respond", &MouseConfig::key_respond},
    {"sleep_light", &MouseConfig::sleep_light},
    {"highspeed_mode", &MouseConfig::highspeed_mode},
    {"wakeup_flag", &MouseConfig::wakeup_flag},
    {"move_light_flag", &MouseConfig::move_light_flag},
}};

constexpr std::array<Member, 6> DpiMembers{&MouseConfig::dpi1_value, &MouseConfig::dpi2_value,
                                           &MouseConfig::dpi3_value, &MouseConfig::dpi4_value,
                                           &MouseConfig::dpi5_value, &MouseConfig::dpi6_value};

} // namespace

int MouseConfig::clampDpiLevel(int level) {
    return std::clamp(level, 0, DpiLevels - 1);
}

int MouseConfig::clampReportRate(int code) {
    return std::clamp(code, 0, ReportRateCodes - 1);
}

// Out of range gives 0 rather than the nearest level: level 6 reads 0, not dpi6_value.
int MouseConfig::dpiValue(int level) const {
    return level >= 0 && level < DpiLevels ? this->*DpiMembers[level] : 0;
}

void MouseConfig::setDpiValue(int level, int value) {
    if (level >= 0 && level < DpiLevels)
        this->*DpiMembers[level] = value;
}

nlohmann::ordered_json MouseConfig::toJson() const {
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    for (const auto &[name, member] : Members)
        json[name] = this->*member;
    return json;
}

MouseConfig MouseConfig::fromJson(const nlohmann::ordered_json &json) {
    MouseConfig config;
    if (!json.is_object())
        return config;
    for (const auto &[name, member] : Members) {
        // Text is read as hex even without a prefix: "20" gives 32, while the number 20 stays 20.
        if (auto it = json.find(name); it != json.end())
            config.*member = static_cast<int>(numericField(*it));
    }
    return config;
}

} // namespace t3orb
