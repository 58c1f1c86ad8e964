/*
 * Turns one button record into a JSON object and back under the same eight names; two helpers do
 * the reading and supply empty text or 0 for a missing member.
 */
#include "MouseKey.h"

#include "NumericField.h"

#include <nlohmann/json.hpp>

namespace t3orb {

namespace {

// A member that is not a string also reads as empty text, because asking nlohmann for a string
// would throw on it.
QString textMember(const nlohmann::ordered_json &json, const char *name) {
    auto it = json.find(name);
    return it != json.end() && it->is_string() ? QString::fromStdString(it->get<std::string>())
                                               : QString();
}

// numericField takes text as hex, so "10" gives 16 while the number 10 gives 10.
int numberMember(const nlohmann::ordered_json &json, const char *name) {
    auto it = json.find(name);
    return it != json.end() ? static_cast<int>(numericField(*it)) : 0;
}

} // namespace

nlohmann::ordered_json MouseKey::toJson() const {
    return {{"index", index},
            {"keyValue", keyValue},
            {"keyName", keyName.toStdString()},
            {"lang", lang.toStdString()},
            {"type", type},
            {"code1", code1},
            {"code2", code2},
            {"code3", code3}};
}

MouseKey MouseKey::fromJson(const nlohmann::ordered_json &json) {
    MouseKey key;
    if (!json.is_object())
        return key;
    key.index = numberMember(json, "index");
    key.keyValue = numberMember(json, "keyValue");
    key.keyName = textMember(json, "keyName");
    key.lang = textMember(json, "lang");
    key.type = numberMember(json, "type");
    key.code1 = numberMember(json, "code1");
    key.code2 = numberMember(json, "code2");
    key.code3 = numberMember(json, "code3");
    return key;
}

} // namespace t3orb
