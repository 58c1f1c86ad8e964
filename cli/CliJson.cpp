/*
 * Turns a mouse record, the profile rows and the macro list into the JSON that commands put in
 * their result, with positions counted from 1.
 */
#include "CliCommandSet.h"

#include "profiles/actions/ProfilePanelModel.h"
#include "protocol/MouseConfig.h"

namespace t3orb::cli {

// The JSON shapes the README documents.
json configJson(const MouseConfig &config) {
    json levels = json::array();
    // The record's own count is held to DpiLevels, so a larger one cannot ask for a level past the
    // last.
    for (int level = 0; level < config.dpi_count && level < MouseConfig::DpiLevels; ++level)
        levels.push_back(config.dpiValue(level));
    // The rate is a shift of 125: code 0 gives 125 Hz, code 3 gives 1000.
    return {{"dpiLevels", levels},
            {"dpiLevel", config.dpiLevel() + 1},
            {"reportRateHz", 125 << config.reportRateCode()},
            {"debounceMs", config.key_respond},
            {"liftOff", config.lod_value},
            {"scrollReversed", config.scroll_flag == 1},
            {"angleSnapping", (config.sensor_flag & 0x01) != 0},
            {"rippleControl", (config.sensor_flag & 0x10) != 0},
            {"motionSync", (config.sensor_flag & 0x20) != 0},
            {"sleepMinutes", config.sleep_light},
            {"lightingEffect", config.lighting_effect}};
}

json profilesJson(ProfilePanelModel &panel) {
    // Started as an array so that no rows give [] and not null.
    json list = json::array();
    for (qsizetype i = 0; i < panel.rows().size(); ++i)
        list.push_back({{"index", i + 1},
                        {"name", panel.rows()[i].name.toStdString()},
                        {"active", panel.rows()[i].active}});
    return list;
}

// The index is the number findMacro accepts; an unset isFireKey counts as false.
json macrosJson(const MacroList &macros) {
    json list = json::array();
    for (qsizetype i = 0; i < macros.size(); ++i)
        list.push_back({{"index", i + 1},
                        {"name", macros[i].name.toStdString()},
                        {"actions", macros[i].actions.size()},
                        {"rapidFire", macros[i].isFireKey.value_or(false)}});
    return list;
}

} // namespace t3orb::cli
