#pragma once

#include <nlohmann/json_fwd.hpp>

namespace t3orb {

// The mouse's settings as one record, read and written whole. DPI level and polling-rate code
// count from 0 here; the mouse counts them from 1.
struct MouseConfig {
    int lighting_effect = 0;
    int report_rate = 0; // 0 = 125 Hz, 1 = 250 Hz, 2 = 500 Hz, 3 = 1000 Hz
    int dpi_count = 0;
    int dpi_flag = 0;
    int dpi_index = 0;
    int dpi1_value = 0;
    int dpi2_value = 0;
    int dpi3_value = 0;
    int dpi4_value = 0;
    int dpi5_value = 0;
    int dpi6_value = 0;
    int scroll_flag = 0; // 0 forward, 1 reversed
    int lod_value = 0;   // lift-off distance in mm
    int sensor_flag = 0; // 0x01 angle snapping, 0x10 ripple control, 0x20 motion sync
    int key_respond = 0; // debounce in ms
    int sleep_light = 0; // minutes before sleep, 0 = never
    int highspeed_mode = 0;
    int wakeup_flag = 0;
    int move_light_flag = 0;

    static constexpr int DpiLevels = 6;       // dpi1_value … dpi6_value
    static constexpr int ReportRateCodes = 4; // 125, 250, 500, 1000 Hz

    // A mouse may answer any byte. The record keeps what it said (stored profiles keep it too),
    // but whoever indexes a level or a rate with these fields goes through the readers below,
    // which hold them to the range.
    static int clampDpiLevel(int level);
    static int clampReportRate(int code);
    int dpiLevel() const { return clampDpiLevel(dpi_index); }
    int reportRateCode() const { return clampReportRate(report_rate); }

    int dpiValue(int level) const;
    void setDpiValue(int level, int value);

    bool operator==(const MouseConfig &) const = default;

    // Members in the order above. Reading takes numbers or hex text per member and keeps the
    // default for a missing one.
    nlohmann::ordered_json toJson() const;
    static MouseConfig fromJson(const nlohmann::ordered_json &json);
};

} // namespace t3orb
