/*
 * Backs profile tests with a local store in a temporary directory and a simulated clock. A test
 * seeds the stored JSON, acts on the profile store and reads the text back from the local store,
 * so it checks what was written, not the profile store's own view.
 */
#pragma once

#include "profiles/ProfileStore.h"
#include "store/LocalStore.h"
#include "support/SimulatedTime.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace t3orb::test {

inline const QString TestDeviceId = QStringLiteral("20251124094022");

// A profile store over a throw-away local store.
class ProfileTestFixture : public ::testing::Test {
protected:
    using json = nlohmann::ordered_json;

    QString storageKey() const { return ProfileStore::storageKey(TestDeviceId); }
    std::optional<QString> storedText() const { return localStore.value(storageKey()); }
    json storedList() const { return json::parse(storedText().value_or(QString()).toStdString()); }

    // A device whose stored list is `profiles`.
    void startWith(const json &profiles) {
        localStore.setValue(storageKey(), QString::fromStdString(profiles.dump()));
        store.initProfiles(TestDeviceId);
    }

    static json profile(const std::string &name, bool active) {
        return json{{"name", name},
                    {"active", active},
                    {"mouseKeys", json::array()},
                    {"defaultConfig", json{{"dpi_index", 0}}}};
    }

    // Order matters: the local store's path comes from the directory, and the profile store is
    // built from the local store and the clock.
    QTemporaryDir dir;
    LocalStore localStore{dir.filePath(QStringLiteral("store.sqlite"))};
    SimulatedTime time;
    ProfileStore store{localStore, time.clock};
};

} // namespace t3orb::test
