#pragma once

#include "base/ClockTimeout.h"
#include "protocol/MouseConfig.h"
#include "protocol/MouseKey.h"

#include <QObject>
#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <memory>
#include <optional>

namespace t3orb {

class LocalStore;

// The profile list of the current device, kept in the local store under
// "zv_mouse_profiles_" + device id and written there after every change. Profiles are JSON
// objects (see ProfileRecord.h); callers always get deep copies, and every change stores a
// deep copy, so no two profiles and no caller share a button list or configuration record.
class ProfileStore : public QObject {
    Q_OBJECT
public:
    // How long after a write the stored text is read back and checked.
    static constexpr int ReadBackDelayMs = 50;

    // `clock` times the read-back check after a write (the session's clock).
    ProfileStore(LocalStore &localStore, std::shared_ptr<Clock> clock, QObject *parent = nullptr);
    ~ProfileStore() override;

    // The current list, a JSON array; empty until the first initProfiles.
    nlohmann::ordered_json profiles() const;
    int count() const;
    bool isFull() const;
    QString deviceKey() const { return m_deviceKey; }

    void setProfiles(const nlohmann::ordered_json &profiles);
    void setProfiles(
        const std::function<nlohmann::ordered_json(const nlohmann::ordered_json &)> &change);

    // Makes `deviceId` the store's device and loads its stored list, or the onboard list when
    // none is stored (or the stored one is empty). A stored text that is not a JSON list is kept
    // under storageKey(deviceId) + "_unreadable" and the onboard list is used.
    void initProfiles(const QString &deviceId);

    // Appends an inactive copy of the profile at `sourceIndex` named `name`.
    void createProfile(const QString &name, int sourceIndex);
    void renameProfile(int index, const QString &name);
    // Removes the profile; when it was the active one, its neighbour (the next one for
    // position 0, else the previous one) becomes active first.
    void delProfile(int index);
    // Marks that profile active and every other one inactive.
    void activeProfile(int index);
    // Replaces the profile's button list. Members of the stored button records that MouseKey
    // does not know stay where they are.
    void updateMouseKeys(int index, const MouseKeyList &keys);
    // Merges the given members into the profile's `defaultConfig`: given members win, the
    // others stay, and members keep their stored order.
    void updateMouseConfig(int index, const nlohmann::ordered_json &partialConfig);
    void updateMouseConfig(int index, const MouseConfig &config);
    // Replaces the programs the profile follows (see profilePrograms); an empty list removes the
    // member. False when the profile does not exist or the list could not be stored.
    bool setProfilePrograms(int index, const QStringList &programs);
    // Makes the profile at `index` the one that comes back when no named program is in front;
    // none: the last one chosen by hand does. False when it could not be stored.
    bool setReturnProfile(std::optional<int> index);

    // Whether the active profile follows the program in front (one switch for every mouse, off
    // until a person turns it on). False when the change could not be stored: it keeps its value.
    static constexpr QLatin1StringView FollowProgramsKey{"profileFollowPrograms"};
    bool followPrograms() const;
    bool setFollowPrograms(bool on);

    // Writes `profiles` under the current device key, unless it is empty, and checks the stored
    // text a moment later.
    // False when the local store could not write it (the list then holds for this run only).
    bool saveProfiles(const nlohmann::ordered_json &profiles);

    static QString storageKey(const QString &deviceId);

signals:
    // The list changed; the active position may have moved.
    void profilesChanged();
    void followProgramsChanged();

private:
    bool replaceAndPersist(nlohmann::ordered_json profiles);
    bool isValidIndex(int index) const;
    void keepUnreadable(const QString &text);
    void checkStoredText();

    LocalStore &m_localStore;
    QString m_deviceKey;
    std::unique_ptr<nlohmann::ordered_json> m_profiles; // always an array
    ClockTimeout m_readBack;
};

} // namespace t3orb
