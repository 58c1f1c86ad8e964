// A profile file chosen by the user, imported into a device's profile list.
#include "profiles/ProfileFile.h"
#include "profiles/ProfileRecord.h"
#include "profiles/ProfileStore.h"
#include "store/LocalStore.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <memory>

using namespace t3orb;

namespace {
struct Fixture {
    int argc = 1;
    char name[16] = "fuzz";
    char *argv[2] = {name, nullptr};
    QCoreApplication app{argc, argv};
    QTemporaryDir folder;
    LocalStore store{folder.filePath(QStringLiteral("store.sqlite"))};
    ProfileStore profiles{store};
    Fixture() { profiles.initProfiles(QStringLiteral("20251124094022")); }
};
Fixture *fixture = nullptr;
} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    fixture = new Fixture; // lives for the whole run
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const QString deviceId = QStringLiteral("20251124094022");
    if (importProfileData(fixture->profiles, bytes, QStringLiteral("T3ORB")) !=
        ProfileImportOutcome::Imported)
        return 0;
    // What the panel and the mouse take from an imported profile once it is chosen.
    const nlohmann::ordered_json profiles = fixture->profiles.profiles();
    const nlohmann::ordered_json &profile = profiles.back();
    (void)profileName(profile);
    (void)profileMouseKeys(profile);
    (void)profileDefaultConfig(profile);
    // Back to the onboard list, so successful imports cannot fill it. Only then: every reset
    // is two writes to the disk, which would otherwise set the pace of the whole run.
    fixture->store.remove(ProfileStore::storageKey(deviceId));
    fixture->profiles.initProfiles(deviceId);
    return 0;
}
