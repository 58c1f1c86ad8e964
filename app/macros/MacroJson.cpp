/*
 * Converts macros to JSON and back with ordered_json, which keeps members in the order they are
 * added. macroToJson and macroFromJson, with the list and text functions around them, carry all
 * the fields of a macro handled here, while macroDocument writes a shorter form with name, type
 * and actions. Both written forms share macroActionToJson. Reading is strict about the shape of a
 * macro and lenient about the members of an action, and the small member helpers treat a value of
 * the wrong kind like a missing one.
 */
#include "MacroJson.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>

namespace t3orb {

using nlohmann::ordered_json;

namespace {

// Text or number, as the record had it; nothing for any other kind.
std::optional<ordered_json> scalarToJson(const QVariant &value) {
    // No value means that the caller leaves the member out instead of writing a null.
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    switch (value.typeId()) {
    case QMetaType::QString:
        return ordered_json(value.toString().toStdString());
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
        return ordered_json(value.toLongLong());
    // Kept apart from the signed types because a value above the signed 64-bit maximum would turn
    // negative through toLongLong.
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::UShort:
        return ordered_json(value.toULongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return ordered_json(value.toDouble());
    default:
        return ordered_json(value.toString().toStdString());
    }
}

QVariant scalarFromJson(const ordered_json &json) {
    if (json.is_string())
        return QString::fromStdString(json.get<std::string>());
    // The library calls unsigned numbers integers too, hence the second test. It parses 5 as
    // unsigned and -5 as signed, so they come back as qulonglong and qlonglong, and scalarToJson
    // writes both unchanged.
    if (json.is_number_integer() && !json.is_number_unsigned())
        return QVariant::fromValue(json.get<qlonglong>());
    if (json.is_number_unsigned())
        return QVariant::fromValue(json.get<qulonglong>());
    if (json.is_number_float())
        return json.get<double>();
    // Booleans, nulls, arrays and objects give an invalid QVariant, which scalarToJson leaves out
    // when the action is written again.
    return {};
}

// The integer part of a JSON number, held to the range of T; nothing for other kinds.
template <typename T> std::optional<T> integerOf(const ordered_json &json) {
    constexpr auto low = std::numeric_limits<T>::min();
    constexpr auto high = std::numeric_limits<T>::max();
    // Must come before the integer test, which is true for unsigned numbers as well; reading a
    // huge one as signed would make it negative. For an int, 3000000000 is held to 2147483647.
    if (json.is_number_unsigned()) {
        const auto v = json.get<unsigned long long>();
        return v > static_cast<unsigned long long>(high) ? high : static_cast<T>(v);
    }
    if (json.is_number_integer()) {
        const auto v = json.get<long long>();
        return v < low ? low : v > high ? high : static_cast<T>(v);
    }
    if (json.is_number_float()) {
        const double v = json.get<double>();
        // NaN compares false with both bounds below and would reach the cast, whose result is
        // undefined for it.
        if (std::isnan(v))
            return T{0};
        const double t = std::trunc(v);
        // The bounds are tested on the double, because casting a value outside T is undefined. The
        // 64-bit maximum rounds up to 2^63 as a double, so "equal" has to count as too large.
        // Within range the fraction is cut off: -2.9 gives -2.
        return t <= static_cast<double>(low)    ? low
               : t >= static_cast<double>(high) ? high
                                                : static_cast<T>(t);
    }
    return std::nullopt;
}

// The pointer leads into `object`, so it holds only as long as that value lives and is not
// changed. A missing member is told by a null pointer.
const ordered_json *member(const ordered_json &object, const char *name) {
    const auto it = object.find(name);
    return it == object.end() ? nullptr : &*it;
}

std::optional<QString> textMember(const ordered_json &object, const char *name) {
    const ordered_json *value = member(object, name);
    if (!value || !value->is_string())
        return std::nullopt;
    return QString::fromStdString(value->get<std::string>());
}

std::optional<bool> boolMember(const ordered_json &object, const char *name) {
    const ordered_json *value = member(object, name);
    if (!value || !value->is_boolean())
        return std::nullopt;
    return value->get<bool>();
}

// Accepts fractions, which integerOf cuts off, but not digits in a text: 5.7 gives 5 and "5" gives
// nothing.
template <typename T> std::optional<T> integerMember(const ordered_json &object, const char *name) {
    const ordered_json *value = member(object, name);
    return value ? integerOf<T>(*value) : std::nullopt;
}

ordered_json actionsToJson(const QList<MacroAction> &actions) {
    // Starts as an array so that a macro without actions is written as [] and not as null, which
    // macroFromJson would refuse.
    ordered_json list = ordered_json::array();
    for (const MacroAction &action : actions)
        list.push_back(macroActionToJson(action));
    return list;
}

} // namespace

// The order of the assignments is the order of the members in the written text. Optional members
// appear only when they hold a value.
ordered_json macroActionToJson(const MacroAction &action) {
    ordered_json json = ordered_json::object();
    if (auto id = scalarToJson(action.id))
        json["id"] = *id;
    json["type"] = action.type;
    if (auto webCode = scalarToJson(action.webCode))
        json["webCode"] = *webCode;
    if (action.keyChar)
        json["keyChar"] = action.keyChar->toStdString();
    json["action"] = action.action.toStdString();
    if (action.delay)
        json["delay"] = *action.delay;
    return json;
}

ordered_json macroToJson(const Macro &macro) {
    ordered_json json = ordered_json::object();
    json["name"] = macro.name.toStdString();
    json["type"] = macro.type;
    json["actions"] = actionsToJson(macro.actions);
    if (macro.cycle)
        json["cycle"] = *macro.cycle;
    if (macro.isFireKey)
        json["isFireKey"] = *macro.isFireKey;
    if (macro.active)
        json["active"] = *macro.active;
    return json;
}

ordered_json macroListToJson(const MacroList &macros) {
    ordered_json list = ordered_json::array();
    for (const Macro &macro : macros)
        list.push_back(macroToJson(macro));
    return list;
}

// Only a value that is no object is refused. A missing type becomes 0 and a missing action text
// becomes empty, while id, webCode, keyChar and delay stay unset.
std::optional<MacroAction> macroActionFromJson(const ordered_json &json) {
    if (!json.is_object())
        return std::nullopt;
    MacroAction action;
    if (const ordered_json *id = member(json, "id"))
        action.id = scalarFromJson(*id);
    action.type = integerMember<int>(json, "type").value_or(0);
    if (const ordered_json *webCode = member(json, "webCode"))
        action.webCode = scalarFromJson(*webCode);
    action.keyChar = textMember(json, "keyChar");
    action.action = textMember(json, "action").value_or(QString());
    action.delay = integerMember<qint64>(json, "delay");
    return action;
}

std::optional<Macro> macroFromJson(const ordered_json &json) {
    if (!json.is_object())
        return std::nullopt;
    const auto name = textMember(json, "name");
    const auto type = integerMember<int>(json, "type");
    const ordered_json *actions = member(json, "actions");
    // Name, type and an actions array are required, which is just what macroDocument writes, so an
    // exported macro can be read back.
    if (!name || !type || !actions || !actions->is_array())
        return std::nullopt;
    Macro macro;
    macro.name = *name;
    macro.type = *type;
    for (const ordered_json &element : *actions) {
        auto action = macroActionFromJson(element);
        // One bad action refuses the whole macro, as leaving it out would change the sequence.
        if (!action)
            return std::nullopt;
        macro.actions.append(std::move(*action));
    }
    // These three are optional; a missing one stays unset, which macroToJson keeps by not writing
    // it.
    macro.cycle = integerMember<int>(json, "cycle");
    macro.isFireKey = boolMember(json, "isFireKey");
    macro.active = boolMember(json, "active");
    return macro;
}

QString macroListToText(const MacroList &macros) {
    // An indent of -1 puts the whole list on one line. Invalid UTF-8 is replaced, since dump would
    // otherwise throw.
    return QString::fromStdString(
        macroListToJson(macros).dump(-1, ' ', false, ordered_json::error_handler_t::replace));
}

std::optional<MacroList> macroListFromText(const QString &text) {
    const std::string utf8 = text.toStdString();
    // With exceptions turned off, a syntax error gives a discarded value, which the next test
    // catches.
    const ordered_json json = ordered_json::parse(utf8, nullptr, false);
    if (json.is_discarded() || !json.is_array())
        return std::nullopt;
    MacroList macros;
    for (const ordered_json &element : json) {
        auto macro = macroFromJson(element);
        // All or nothing: one invalid macro refuses the list, unlike importMacroRecords, which
        // skips it. Dropping one here would shift the positions of those behind it.
        if (!macro)
            return std::nullopt;
        macros.append(std::move(*macro));
    }
    return macros;
}

// Leaves out cycle, isFireKey and active, and indents by two spaces to keep the exported file
// readable.
QByteArray macroDocument(const Macro &macro) {
    ordered_json json = ordered_json::object();
    json["name"] = macro.name.toStdString();
    json["type"] = macro.type;
    json["actions"] = actionsToJson(macro.actions);
    return QByteArray::fromStdString(
        json.dump(2, ' ', false, ordered_json::error_handler_t::replace));
}

} // namespace t3orb
