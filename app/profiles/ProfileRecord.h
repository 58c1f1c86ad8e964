#pragma once

#include "protocol/MouseConfig.h"
#include "protocol/MouseKey.h"

#include <QString>
#include <QStringList>

#include <nlohmann/json_fwd.hpp>

#include <optional>

namespace t3orb {

// A profile is kept as the JSON object it was stored or imported as, so that members this
// program does not know, and the order of all members, survive every change and every file.
// These accessors read the members the program works with.

// The most profiles one device keeps; create and import stop there.
inline constexpr int maxProfiles = 6;

// The name of the first profile of every device, a translation key.
inline constexpr char16_t onboardProfileName[] = u"onboardConfig";

// The name as text; empty when the profile has none (an imported file may lack it).
QString profileName(const nlohmann::ordered_json &profile);
bool isActiveProfile(const nlohmann::ordered_json &profile);
// The button list; empty when the profile has none.
MouseKeyList profileMouseKeys(const nlohmann::ordered_json &profile);
// The configuration record; none when the profile has no `defaultConfig` object.
std::optional<MouseConfig> profileDefaultConfig(const nlohmann::ordered_json &profile);

// The programs whose coming to the front makes the profile active ("programs", a list of
// executable file names); empty when it names none. Readers that do not know the member keep it.
QStringList profilePrograms(const nlohmann::ordered_json &profile);
// Whether the profile is the one that comes back when no named program is in front
// ("returnProfile": true); when none is, the last one chosen by hand comes back.
bool isReturnProfile(const nlohmann::ordered_json &profile);

// Names of a profile list, in order.
QStringList profileNames(const nlohmann::ordered_json &profiles);
// Position of the first active profile of a list, none when no profile is active.
std::optional<int> activeProfileIndex(const nlohmann::ordered_json &profiles);

// The list every device starts with: the onboard profile, made from the `DefaultProfile` section
// of the built-in layout, active, its button codes as numbers.
nlohmann::ordered_json onboardProfileList();

} // namespace t3orb
