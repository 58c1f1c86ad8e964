#pragma once

#include "protocol/Macro.h"

#include <QByteArray>
#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>

namespace t3orb {

// The JSON form of macros, shared by the local store and the macro files. Members that a record
// does not have are left out; `id` and `webCode` keep their kind (text or number).
nlohmann::ordered_json macroActionToJson(const MacroAction &action);
nlohmann::ordered_json macroToJson(const Macro &macro);
nlohmann::ordered_json macroListToJson(const MacroList &macros);

// Nothing unless `json` is an object; members of an unexpected kind count as absent.
std::optional<MacroAction> macroActionFromJson(const nlohmann::ordered_json &json);
// Nothing unless `json` is an object with a text `name`, a number `type` and a list `actions`
// whose every element is an object: a macro missing a step would play back differently.
std::optional<Macro> macroFromJson(const nlohmann::ordered_json &json);

// The stored form: the whole list as compact JSON text.
QString macroListToText(const MacroList &macros);
// Nothing when the text is not a JSON array of macros (any element failing macroFromJson).
std::optional<MacroList> macroListFromText(const QString &text);

// The file form of one macro: UTF-8 JSON indented by two spaces, holding only name, type and
// actions.
QByteArray macroDocument(const Macro &macro);

} // namespace t3orb
