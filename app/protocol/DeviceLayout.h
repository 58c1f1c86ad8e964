#pragma once

#include "MouseConfig.h"
#include "MouseKey.h"

#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

namespace t3orb {

// What a mouse model starts from, made from its built-in layout document.
// Its implicit constructors only copy and move JSON and Qt values; clang-tidy reports an exception
// in one without naming where it comes from.
// NOLINTNEXTLINE(bugprone-exception-escape)
struct DefaultsRecord {
    nlohmann::ordered_json keysLayout; // button hotspots on the mouse picture
    MouseKeyList keys;                 // default assignments, codes as numbers
    nlohmann::ordered_json config;     // the default configuration record, as the layout has it
    nlohmann::ordered_json dpi;        // DPI levels with their colours
    nlohmann::ordered_json dpiConfig;  // DPI limits and slider marks
};

// The built-in layout document of that name ("mouse_info_qx7"); throws std::runtime_error when
// it is missing or not a JSON object.
nlohmann::ordered_json loadLayoutDocument(const QString &layoutName);

// The defaults of the model that the device id belongs to; nothing (and a log line) for an
// unknown id or a broken layout.
std::optional<DefaultsRecord> loadDefaultConfig(const QString &deviceId);

} // namespace t3orb
