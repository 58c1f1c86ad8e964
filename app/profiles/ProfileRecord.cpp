/*
 * Reads members of stored profiles and builds the first profile list of a device. The readers
 * check the JSON type before they convert, because profiles can come from imported files: a wrong
 * type counts as absent and gives an empty or false result instead of an exception.
 * onboardProfileList instead reads the built-in layout with calls that throw and catches the
 * exceptions itself.
 */
#include "ProfileRecord.h"

#include "ProfilesLogging.h"
#include "protocol/DeviceLayout.h"
#include "protocol/NumericField.h"

#include <nlohmann/json.hpp>

namespace t3orb {

using nlohmann::ordered_json;

QString profileName(const ordered_json &profile) {
    if (!profile.is_object())
        return {};
    const auto it = profile.find("name");
    return it != profile.end() && it->is_string() ? QString::fromStdString(it->get<std::string>())
                                                  : QString();
}

bool isActiveProfile(const ordered_json &profile) {
    if (!profile.is_object())
        return false;
    const auto it = profile.find("active");
    // The type test has to come before get<bool>(), which throws on other types; the number 1 or
    // the text "true" does not count as active.
    return it != profile.end() && it->is_boolean() && it->get<bool>();
}

MouseKeyList profileMouseKeys(const ordered_json &profile) {
    MouseKeyList keys;
    if (!profile.is_object())
        return keys;
    const auto it = profile.find("mouseKeys");
    if (it == profile.end() || !it->is_array())
        return keys;
    // One entry out for each entry in, so a position still names the same button.
    for (const auto &key : *it)
        keys.append(MouseKey::fromJson(key));
    return keys;
}

std::optional<MouseConfig> profileDefaultConfig(const ordered_json &profile) {
    if (!profile.is_object())
        return std::nullopt;
    const auto it = profile.find("defaultConfig");
    if (it == profile.end() || !it->is_object())
        return std::nullopt;
    return MouseConfig::fromJson(*it);
}

QStringList profilePrograms(const ordered_json &profile) {
    QStringList programs;
    if (!profile.is_object())
        return programs;
    const auto it = profile.find("programs");
    if (it == profile.end() || !it->is_array())
        return programs;
    for (const auto &program : *it) {
        // A file from elsewhere may hold anything here; only names count.
        if (program.is_string() && !program.get<std::string>().empty())
            programs.append(QString::fromStdString(program.get<std::string>()));
    }
    return programs;
}

bool isReturnProfile(const ordered_json &profile) {
    if (!profile.is_object())
        return false;
    const auto it = profile.find("returnProfile");
    return it != profile.end() && it->is_boolean() && it->get<bool>();
}

QStringList profileNames(const ordered_json &profiles) {
    QStringList names;
    if (!profiles.is_array())
        return names;
    // A profile without a name adds an empty text, so positions match those of the list.
    for (const auto &profile : profiles)
        names.append(profileName(profile));
    return names;
}

std::optional<int> activeProfileIndex(const ordered_json &profiles) {
    if (!profiles.is_array())
        return std::nullopt;
    // With flags false, true, true the result is 1.
    for (std::size_t i = 0; i < profiles.size(); ++i) {
        if (isActiveProfile(profiles[i]))
            return static_cast<int>(i);
    }
    return std::nullopt;
}

ordered_json onboardProfileList() {
    ordered_json keys = ordered_json::array();
    ordered_json config = ordered_json::object();
    // A failure is logged and not passed on: the device still gets one active profile, with empty
    // keys and configuration if the section is missing.
    try {
        const ordered_json layout = loadLayoutDocument(QStringLiteral("mouse_info_qx7"));
        const auto &section = layout.at("DefaultProfile");
        keys = section.at("mouseKeys");
        config = section.at("defaultConfig");
        // The layout may write codes as hex text; the mouse and every screen need numbers.
        for (auto &key : keys) {
            // An absent member is passed as null and then written, so each key ends up with all
            // four. value() throws on a key that is not an object, which leads to the handler
            // below.
            for (const char *member : {"type", "code1", "code2", "code3"})
                key[member] = numericField(key.value(member, ordered_json()));
        }
    } catch (const std::exception &e) {
        qCCritical(lcProfiles) << "the built-in layout has no usable DefaultProfile:" << e.what();
    }
    ordered_json profile = ordered_json::object();
    profile["name"] = QString::fromUtf16(onboardProfileName).toStdString();
    profile["active"] = true;
    profile["mouseKeys"] = std::move(keys);
    profile["defaultConfig"] = std::move(config);
    return ordered_json::array({std::move(profile)});
}

} // namespace t3orb
