#pragma once

#include <QByteArray>
#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>

namespace t3orb {

class ProfileStore;
class Translator;

// Profile files come from anywhere; a real one is about 2 KiB.
inline constexpr qint64 MaxProfileFileBytes = qint64{4} * 1024 * 1024;

// A profile file: UTF-8 JSON, {"deviceModel": ..., "profileData": <the profile as stored>},
// indented by two spaces.
struct ProfileExport {
    QByteArray content;
    QString suggestedFileName;
};

QByteArray profileFileContent(const nlohmann::ordered_json &profile, const QString &deviceModel);
// The displayed name with \ / : * ? " < > | replaced by "_", trimmed, "profile" when nothing is
// left, and ".json" appended.
QString profileExportFileName(const QString &displayedName);
// The file for the profile at `index` (its name shown in the current language); none when there
// is no such profile.
std::optional<ProfileExport> exportProfile(const ProfileStore &store, int index,
                                           const QString &deviceModel, Translator &translator);

enum class ProfileImportOutcome {
    NothingToImport,    // an empty file: nothing happens
    Imported,           // `importSuccess`
    InvalidProfileFile, // `errorType`: deviceModel or profileData missing or empty
    OtherDeviceModel,   // `notApplicable`
    ListFull,           // `importFail` / `maxLimit`
    InvalidFile,        // `importFail` / `failTypeError`: not UTF-8 JSON
    TooLarge,           // shown like InvalidFile
    ReadFailed,         // shown like InvalidFile
};

struct ProfileImportNotice {
    bool success = false;
    QString titleKey; // empty: the notice has no title
    QString textKey;  // empty: no notice at all
};

ProfileImportNotice profileImportNotice(ProfileImportOutcome outcome);

// Adds the profile of a file's bytes to the store as an inactive copy whose name gets "(1)",
// "(2)" … appended while the list already has that name. On any other outcome the store is left
// as it was.
ProfileImportOutcome importProfileData(ProfileStore &store, const QByteArray &bytes,
                                       const QString &deviceModel);
// The same for a file, reading at most MaxProfileFileBytes.
ProfileImportOutcome importProfileFile(ProfileStore &store, const QString &path,
                                       const QString &deviceModel);

} // namespace t3orb
