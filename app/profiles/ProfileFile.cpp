/*
 * Turns a stored profile into a JSON file and takes such a file back into the profile list. Export
 * copies one profile out of the store and wraps it with the device model. Import narrows down step
 * by step: importProfileFile reads the bytes, importProfileData checks size, encoding and syntax,
 * and importDocument checks the content and adds the profile. The store is written in one place,
 * at the end of importDocument, so a refusal before it changes nothing. Each outcome maps to a
 * notice through profileImportNotice.
 */
#include "ProfileFile.h"

#include "ProfileRecord.h"
#include "ProfileStore.h"
#include "ProfilesLogging.h"
#include "i18n/Translator.h"
#include "store/BoundedFile.h"
#include "store/BoundedJson.h"

#include <QByteArrayView>
#include <QFile>

#include <nlohmann/json.hpp>

namespace t3orb {

using nlohmann::ordered_json;

namespace {

// Missing, null, false, 0, or an empty text, object or list.
bool isMissingOrEmpty(const ordered_json &document, const char *member) {
    const auto it = document.find(member);
    if (it == document.end() || it->is_null())
        return true;
    if (it->is_boolean())
        return !it->get<bool>();
    if (it->is_number())
        return it->get<double>() == 0;
    // empty() is false for a JSON string even when it holds no characters, so text needs its own
    // test.
    return it->empty() || (it->is_string() && it->get<std::string>().empty());
}

// Compares JSON values and not their text, so the number 5 and the text "5" are different names.
bool listHasName(const ordered_json &profiles, const ordered_json &name) {
    for (const auto &profile : profiles) {
        if (profile.is_object() && profile.contains("name") && profile["name"] == name)
            return true;
    }
    return false;
}

// The file's name, or the first of "name(1)", "name(2)" … that no profile has yet.
ordered_json freeName(const ordered_json &profiles, const ordered_json &name) {
    if (!listHasName(profiles, name))
        return name;
    // A name that is not text is written out as JSON first: the number 5, when taken, becomes
    // "5(1)".
    const std::string base = name.is_string() ? name.get<std::string>() : name.dump();
    // The list is finite, so some counter is free and the loop ends. With "A" and "A(1)" present
    // the result is "A(2)".
    for (int counter = 1;; ++counter) {
        ordered_json candidate = base + "(" + std::to_string(counter) + ")";
        if (!listHasName(profiles, candidate))
            return candidate;
    }
}

ProfileImportOutcome importDocument(ProfileStore &store, const ordered_json &document,
                                    const QString &deviceModel) {
    // "null" is JSON but no document at all; other values simply lack the two members.
    if (document.is_null())
        return ProfileImportOutcome::InvalidFile;
    if (!document.is_object() || isMissingOrEmpty(document, "deviceModel") ||
        isMissingOrEmpty(document, "profileData"))
        return ProfileImportOutcome::InvalidProfileFile;
    // Indexing a const object needs an existing member; the check above guarantees both.
    const ordered_json &model = document["deviceModel"];
    if (!model.is_string() || QString::fromStdString(model.get<std::string>()) != deviceModel)
        return ProfileImportOutcome::OtherDeviceModel;
    // Tested after the model, so a file for another mouse reports that even when the list is full.
    if (store.isFull())
        return ProfileImportOutcome::ListFull;
    const ordered_json &data = document["profileData"];
    // Anything but an object cannot be a profile, and would break every reader of the list.
    if (!data.is_object())
        return ProfileImportOutcome::InvalidProfileFile;

    // Both are copies, so the store keeps its old list until setProfiles.
    ordered_json profiles = store.profiles();
    ordered_json profile = data;
    // A profile without a name, or with a null one, is added as it is.
    if (const auto name = data.find("name"); name != data.end() && !name->is_null())
        profile["name"] = freeName(profiles, *name);
    // Keeps the import from adding a second active profile to the list.
    profile["active"] = false;
    // The list has its own profile to come back to; the programs the file names come along.
    profile.erase("returnProfile");
    profiles.push_back(std::move(profile));
    store.setProfiles(profiles);
    return ProfileImportOutcome::Imported;
}

} // namespace

QByteArray profileFileContent(const ordered_json &profile, const QString &deviceModel) {
    ordered_json document = ordered_json::object();
    document["deviceModel"] = deviceModel.toStdString();
    document["profileData"] = profile;
    // Bytes that are not valid UTF-8 become the replacement character; the default handler would
    // throw.
    return QByteArray::fromStdString(
        document.dump(2, ' ', false, ordered_json::error_handler_t::replace));
}

QString profileExportFileName(const QString &displayedName) {
    QString name = displayedName;
    for (QChar &c : name) {
        // "a/b:c" gives "a_b_c.json"; a name of spaces gives "profile.json".
        if (QStringView(u"\\/:*?\"<>|").contains(c))
            c = u'_';
    }
    name = name.trimmed();
    if (name.isEmpty())
        name = QStringLiteral("profile");
    return name + QStringLiteral(".json");
}

std::optional<ProfileExport> exportProfile(const ProfileStore &store, int index,
                                           const QString &deviceModel, Translator &translator) {
    // profiles() returns a copy, and this local keeps it alive for the reference below.
    const ordered_json profiles = store.profiles();
    if (index < 0 || index >= static_cast<int>(profiles.size()))
        return std::nullopt;
    const ordered_json &profile = profiles[index];
    return ProfileExport{profileFileContent(profile, deviceModel),
                         profileExportFileName(translator.t(profileName(profile)))};
}

ProfileImportNotice profileImportNotice(ProfileImportOutcome outcome) {
    const QString importFail = QStringLiteral("importFail");
    switch (outcome) {
    case ProfileImportOutcome::NothingToImport:
        return {};
    case ProfileImportOutcome::Imported:
        // The braces fill success, titleKey and textKey in that order.
        return {true, {}, QStringLiteral("importSuccess")};
    case ProfileImportOutcome::InvalidProfileFile:
        return {false, {}, QStringLiteral("errorType")};
    case ProfileImportOutcome::OtherDeviceModel:
        return {false, {}, QStringLiteral("notApplicable")};
    case ProfileImportOutcome::ListFull:
        return {false, importFail, QStringLiteral("maxLimit")};
    case ProfileImportOutcome::InvalidFile:
    case ProfileImportOutcome::TooLarge:
    case ProfileImportOutcome::ReadFailed:
        return {false, importFail, QStringLiteral("failTypeError")};
    }
    return {};
}

ProfileImportOutcome importProfileData(ProfileStore &store, const QByteArray &bytes,
                                       const QString &deviceModel) {
    if (bytes.isEmpty())
        return ProfileImportOutcome::NothingToImport;
    // The limit itself is allowed: 4194304 bytes pass, one more is refused before any parsing.
    if (bytes.size() > MaxProfileFileBytes) {
        qCWarning(lcProfiles) << "profile file refused: larger than" << MaxProfileFileBytes
                              << "bytes";
        return ProfileImportOutcome::TooLarge;
    }
    if (!QByteArrayView(bytes).isValidUtf8()) {
        qCWarning(lcProfiles) << "profile file refused: not UTF-8 text";
        return ProfileImportOutcome::InvalidFile;
    }
    // importDocument runs inside the try as well, so an exception from its JSON access also ends
    // as InvalidFile.
    try {
        const ordered_json document = parseBoundedJson(bytes);
        return importDocument(store, document, deviceModel);
    } catch (const JsonTooDeeplyNested &) {
        qCWarning(lcProfiles) << "profile file refused: nested deeper than" << MaxJsonNestingDepth
                              << "levels";
    } catch (const std::exception &e) {
        qCWarning(lcProfiles) << "profile file refused:" << e.what();
    }
    return ProfileImportOutcome::InvalidFile;
}

ProfileImportOutcome importProfileFile(ProfileStore &store, const QString &path,
                                       const QString &deviceModel) {
    // importProfileData tests the size again because it also takes bytes that did not come through
    // here.
    const BoundedFileRead file = readBoundedFile(path, MaxProfileFileBytes);
    switch (file.status) {
    case BoundedFileRead::Status::Read:
        return importProfileData(store, file.bytes, deviceModel);
    case BoundedFileRead::Status::TooLarge:
        qCWarning(lcProfiles).noquote() << "profile file refused:" << file.problem;
        return ProfileImportOutcome::TooLarge;
    case BoundedFileRead::Status::Missing:
    case BoundedFileRead::Status::NotRegularFile:
    case BoundedFileRead::Status::CannotRead:
        break;
    }
    qCWarning(lcProfiles).noquote() << "profile file cannot be read:" << file.problem;
    return ProfileImportOutcome::ReadFailed;
}

} // namespace t3orb
