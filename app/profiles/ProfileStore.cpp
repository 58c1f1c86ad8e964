/*
 * Holds the profile list of one device in memory and mirrors it to the local store as JSON text.
 * initProfiles has to come first, as it sets the device whose key the later saves use. Methods
 * that edit a profile copy the list, change the copy and hand it to replaceAndPersist, which swaps
 * it in, saves it and emits profilesChanged. Some time after a save, checkStoredText reads the
 * text back and logs when it cannot be parsed. The follow-programs switch is stored apart from the
 * list and has its own signal.
 */
#include "ProfileStore.h"

#include "ProfileRecord.h"
#include "ProfilesLogging.h"
#include "store/LocalStore.h"

#include <nlohmann/json.hpp>

namespace t3orb {

using nlohmann::ordered_json;

namespace {

// Bytes that are not valid UTF-8 are replaced, so a bad name cannot make the save throw.
QString compactText(const ordered_json &value) {
    return QString::fromStdString(
        value.dump(-1, ' ', false, ordered_json::error_handler_t::replace));
}

} // namespace

ProfileStore::ProfileStore(LocalStore &localStore, std::shared_ptr<Clock> clock, QObject *parent)
    : QObject(parent), m_localStore(localStore),
      m_profiles(std::make_unique<ordered_json>(ordered_json::array())),
      m_readBack(std::move(clock), ReadBackDelayMs, [this] { checkStoredText(); }) {}

ProfileStore::~ProfileStore() = default;

QString ProfileStore::storageKey(const QString &deviceId) {
    return QStringLiteral("zv_mouse_profiles_") + deviceId;
}

ordered_json ProfileStore::profiles() const {
    return *m_profiles;
}

int ProfileStore::count() const {
    return static_cast<int>(m_profiles->size());
}

bool ProfileStore::isFull() const {
    // At or above, because a stored list is loaded whole even when it holds more than maxProfiles.
    return count() >= maxProfiles;
}

bool ProfileStore::isValidIndex(int index) const {
    // The entry has to be an object as well, since writing a named member into text or a number
    // throws.
    return index >= 0 && index < count() && (*m_profiles)[index].is_object();
}

void ProfileStore::setProfiles(const ordered_json &profiles) {
    if (!profiles.is_array()) {
        qCWarning(lcProfiles) << "a profile list must be a JSON array; the list stays as it is";
        return;
    }
    replaceAndPersist(profiles);
}

void ProfileStore::setProfiles(const std::function<ordered_json(const ordered_json &)> &change) {
    // The result passes the same array test, so a change that returns something else leaves the
    // list alone.
    setProfiles(change(*m_profiles));
}

void ProfileStore::initProfiles(const QString &deviceId) {
    // Set before anything else, because keepUnreadable and saveProfiles build their keys from it.
    m_deviceKey = deviceId;
    ordered_json profiles = ordered_json::array();
    if (const auto stored = m_localStore.value(storageKey(deviceId));
        stored && !stored->isEmpty()) {
        // With exceptions off, broken text gives a discarded value, neither an array nor null, and
        // so reaches keepUnreadable. The text "null" is dropped without a copy.
        ordered_json parsed = ordered_json::parse(stored->toStdString(), nullptr, false);
        if (parsed.is_array())
            profiles = std::move(parsed);
        else if (!parsed.is_null())
            keepUnreadable(*stored); // not JSON (discarded) or not a list
    }
    if (profiles.empty())
        profiles = onboardProfileList();
    replaceAndPersist(std::move(profiles));
}

void ProfileStore::createProfile(const QString &name, int sourceIndex) {
    if (!isValidIndex(sourceIndex)) {
        qCWarning(lcProfiles) << "no profile at position" << sourceIndex << "to copy";
        return;
    }
    ordered_json profiles = *m_profiles;
    ordered_json copy = profiles[sourceIndex];
    copy["name"] = name.toStdString();
    copy["active"] = false;
    // A copy is a new profile of its own: the programs stay with the one they named.
    copy.erase("programs");
    copy.erase("returnProfile");
    profiles.push_back(std::move(copy));
    replaceAndPersist(std::move(profiles));
}

void ProfileStore::renameProfile(int index, const QString &name) {
    if (!isValidIndex(index)) {
        qCWarning(lcProfiles) << "no profile at position" << index << "to rename";
        return;
    }
    ordered_json profiles = *m_profiles;
    profiles[index]["name"] = name.toStdString();
    replaceAndPersist(std::move(profiles));
}

void ProfileStore::delProfile(int index) {
    // Tests the range alone, so an entry that is not an object can still be deleted.
    if (index < 0 || index >= count()) {
        qCWarning(lcProfiles) << "no profile at position" << index << "to delete";
        return;
    }
    ordered_json profiles = *m_profiles;
    if (isActiveProfile(profiles[index])) {
        // The flag is passed on before the erase, while positions still hold: deleting 2 activates
        // 1; deleting 0 activates 1, which then moves to 0. A single profile has no neighbour.
        const int neighbour = index == 0 ? 1 : index - 1;
        if (neighbour < count() && profiles[neighbour].is_object())
            profiles[neighbour]["active"] = true;
    }
    profiles.erase(static_cast<std::size_t>(index));
    replaceAndPersist(std::move(profiles));
}

void ProfileStore::activeProfile(int index) {
    if (!isValidIndex(index)) {
        qCWarning(lcProfiles) << "no profile at position" << index << "to make active";
        return;
    }
    ordered_json profiles = *m_profiles;
    for (std::size_t i = 0; i < profiles.size(); ++i) {
        if (profiles[i].is_object())
            profiles[i]["active"] = static_cast<int>(i) == index;
    }
    replaceAndPersist(std::move(profiles));
}

void ProfileStore::updateMouseKeys(int index, const MouseKeyList &keys) {
    if (!isValidIndex(index))
        return;
    ordered_json profiles = *m_profiles;
    ordered_json &profile = profiles[index];
    const ordered_json stored = profile.value("mouseKeys", ordered_json::array());
    ordered_json merged = ordered_json::array();
    // The new list has the length of keys. Each record starts from the stored one at its position,
    // so members that toJson does not write survive.
    for (qsizetype i = 0; i < keys.size(); ++i) {
        const auto position = static_cast<std::size_t>(i);
        ordered_json record =
            stored.is_array() && position < stored.size() && stored[position].is_object()
                ? stored[position]
                : ordered_json::object();
        const ordered_json given = keys[i].toJson();
        for (const auto &[member, value] : given.items())
            record[member] = value;
        merged.push_back(std::move(record));
    }
    profile["mouseKeys"] = std::move(merged);
    replaceAndPersist(std::move(profiles));
}

void ProfileStore::updateMouseConfig(int index, const ordered_json &partialConfig) {
    if (!isValidIndex(index) || !partialConfig.is_object())
        return;
    ordered_json profiles = *m_profiles;
    ordered_json &profile = profiles[index];
    auto it = profile.find("defaultConfig");
    if (it == profile.end() || !it->is_object()) {
        profile["defaultConfig"] = ordered_json::object();
        // Adding a member can move the others in an ordered_json, so the old iterator must not be
        // used.
        it = profile.find("defaultConfig");
    }
    // A shallow merge: a given member replaces the stored value whole, the rest stay.
    for (const auto &[member, value] : partialConfig.items())
        (*it)[member] = value;
    replaceAndPersist(std::move(profiles));
}

void ProfileStore::updateMouseConfig(int index, const MouseConfig &config) {
    updateMouseConfig(index, config.toJson());
}

bool ProfileStore::setProfilePrograms(int index, const QStringList &programs) {
    if (!isValidIndex(index))
        return false;
    ordered_json profiles = *m_profiles;
    ordered_json &profile = profiles[index];
    // No programs means no member, which profilePrograms reads the same way as an empty list.
    if (programs.isEmpty()) {
        profile.erase("programs");
    } else {
        ordered_json list = ordered_json::array();
        for (const QString &program : programs)
            list.push_back(program.toStdString());
        profile["programs"] = std::move(list);
    }
    return replaceAndPersist(std::move(profiles));
}

bool ProfileStore::setReturnProfile(std::optional<int> index) {
    if (index && !isValidIndex(*index))
        return false;
    ordered_json profiles = *m_profiles;
    for (std::size_t i = 0; i < profiles.size(); ++i) {
        if (!profiles[i].is_object())
            continue;
        // Removing the flag elsewhere keeps it on one profile at most; without an index it is
        // removed from all.
        if (index && static_cast<int>(i) == *index)
            profiles[i]["returnProfile"] = true;
        else
            profiles[i].erase("returnProfile");
    }
    return replaceAndPersist(std::move(profiles));
}

bool ProfileStore::followPrograms() const {
    return m_localStore.value(QString(FollowProgramsKey)) == QStringLiteral("1");
}

bool ProfileStore::setFollowPrograms(bool on) {
    // An unchanged switch is a success without a write or a signal.
    if (on == followPrograms())
        return true;
    if (!m_localStore.setValue(QString(FollowProgramsKey),
                               on ? QStringLiteral("1") : QStringLiteral("0")))
        return false;
    qCInfo(lcProfiles) << "the active profile follows the program in front:" << on;
    emit followProgramsChanged();
    return true;
}

bool ProfileStore::saveProfiles(const ordered_json &profiles) {
    // An empty list is not written, so the stored text stays as it was.
    if (!profiles.is_array() || profiles.empty())
        return false;
    const QString key = storageKey(m_deviceKey);
    const bool saved = m_localStore.setValue(key, compactText(profiles));
    if (!saved)
        qCWarning(lcProfiles) << "profile list of device" << m_deviceKey
                              << "kept for this run only: the local store could not write" << key;
    // A running timer is left alone, so a burst of saves shares one check, which reads whatever is
    // stored by then.
    if (!m_readBack.isActive())
        m_readBack.start();
    return saved;
}

bool ProfileStore::replaceAndPersist(ordered_json profiles) {
    *m_profiles = std::move(profiles);
    // A failed write does not undo the swap: listeners get the new list and the caller gets false.
    const bool saved = saveProfiles(*m_profiles);
    emit profilesChanged();
    return saved;
}

// The local store could lose or mangle a write without saying so; this only tells the log.
void ProfileStore::checkStoredText() {
    // The key is built now, so after a change of device the new one is checked.
    const auto stored = m_localStore.value(storageKey(m_deviceKey));
    if (!stored)
        return;
    try {
        [[maybe_unused]] const ordered_json parsed = ordered_json::parse(stored->toStdString());
    } catch (const std::exception &e) {
        qCWarning(lcProfiles).noquote() << "解析 localStorage 失败:" << e.what();
    }
}

void ProfileStore::keepUnreadable(const QString &text) {
    // Has to run before initProfiles saves its new list, which overwrites the unreadable text.
    const QString key = m_localStore.keepUnreadable(storageKey(m_deviceKey), text);
    qCWarning(lcProfiles).noquote() << "stored profile list of device" << m_deviceKey
                                    << "is not a JSON list; starting with the onboard profile, "
                                       "the text is kept under"
                                    << key;
}

} // namespace t3orb
