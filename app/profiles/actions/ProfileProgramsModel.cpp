/*
 * Reads and edits the lists of program names that make a profile active, along with the follow
 * setting and the mark of the profile to return to. It keeps no list of its own: each call takes a
 * fresh copy from the store, and an edit hands the whole new list back. add refuses a program that
 * some profile already names, and the Result tells which one, so that outcomeText can put that
 * profile's name into the message.
 */
#include "ProfileProgramsModel.h"

#include "context/DeviceContext.h"
#include "foreground/ForegroundSource.h"
#include "i18n/Translator.h"
#include "profiles/ProfileRecord.h"
#include "profiles/ProfileStore.h"
#include "profiles/ProfilesLogging.h"

#include <nlohmann/json.hpp>

namespace t3orb {

namespace {

// Compares with sameProgram, the test ProfileFollower uses, so what counts as a duplicate here is
// what would match there.
bool names(const QStringList &programs, const QString &program) {
    return std::any_of(programs.begin(), programs.end(),
                       [&](const QString &named) { return sameProgram(named, program); });
}

} // namespace

QStringList ProfileProgramsModel::programs(int index) const {
    const nlohmann::ordered_json profiles = m_context.profile().profiles();
    if (index < 0 || index >= static_cast<int>(profiles.size()))
        return {};
    return profilePrograms(profiles[std::size_t(index)]);
}

ProfileProgramsModel::Result ProfileProgramsModel::add(int index, const QString &pathOrName) {
    const nlohmann::ordered_json profiles = m_context.profile().profiles();
    if (index < 0 || index >= static_cast<int>(profiles.size()))
        return {Outcome::NoSuchProfile};
    // A path is cut down to its file name before it is compared and stored; input that leaves
    // nothing, such as blanks alone, ends as NoProgram.
    const QString program = programFileName(pathOrName.trimmed());
    if (program.isEmpty())
        return {Outcome::NoProgram};
    // All profiles are searched, not just this one, because ProfileFollower takes the first match
    // in list order and a second entry further down would have no effect. Adding to position 0 a
    // program that position 2 names gives NamedElsewhere with 2; adding it to position 2 gives
    // AlreadyNamed with 2.
    for (std::size_t i = 0; i < profiles.size(); ++i) {
        if (names(profilePrograms(profiles[i]), program))
            return {static_cast<int>(i) == index ? Outcome::AlreadyNamed : Outcome::NamedElsewhere,
                    static_cast<int>(i)};
    }
    QStringList list = profilePrograms(profiles[std::size_t(index)]);
    list.append(program);
    if (!m_context.profile().setProfilePrograms(index, list))
        return {Outcome::NotStored};
    qCInfo(lcProfiles).noquote() << "profile" << index + 1 << "follows" << program;
    return {};
}

ProfileProgramsModel::Result ProfileProgramsModel::remove(int index, const QString &program) {
    const nlohmann::ordered_json profiles = m_context.profile().profiles();
    if (index < 0 || index >= static_cast<int>(profiles.size()))
        return {Outcome::NoSuchProfile};
    QStringList list = profilePrograms(profiles[std::size_t(index)]);
    // Takes out every entry that matches, not just the first. With none removed, the store is not
    // written.
    const qsizetype removed =
        list.removeIf([&](const QString &named) { return sameProgram(named, program); });
    if (removed == 0)
        return {Outcome::NotNamed};
    if (!m_context.profile().setProfilePrograms(index, list))
        return {Outcome::NotStored};
    return {};
}

bool ProfileProgramsModel::frontWindowKnown() {
    return frontWindowKnownHere();
}

bool ProfileProgramsModel::following() const {
    return m_context.profile().followPrograms();
}

bool ProfileProgramsModel::setFollowing(bool on) {
    return m_context.profile().setFollowPrograms(on);
}

std::optional<int> ProfileProgramsModel::returnProfile() const {
    const nlohmann::ordered_json profiles = m_context.profile().profiles();
    // Should several profiles carry the mark, the first in list order counts, as in
    // ProfileFollower.
    for (std::size_t i = 0; i < profiles.size(); ++i) {
        if (isReturnProfile(profiles[i]))
            return static_cast<int>(i);
    }
    return std::nullopt;
}

bool ProfileProgramsModel::setReturnProfile(std::optional<int> index) {
    return m_context.profile().setReturnProfile(index);
}

QString ProfileProgramsModel::outcomeText(const Result &result, const QString &program) const {
    Translator &translator = m_context.translator();
    switch (result.outcome) {
    case Outcome::Done:
        return {};
    case Outcome::AlreadyNamed:
    case Outcome::NamedElsewhere: {
        // The position in the result is looked up in the list as it is now, so the text should be
        // asked for before the list changes. A position outside the list gives an empty name. The
        // name goes through the translator because the onboard profile is stored under a key.
        const QStringList names = profileNames(m_context.profile().profiles());
        return translator.t(
            QStringLiteral("programNamedByProfile"),
            {{QStringLiteral("program"), programFileName(program)},
             {QStringLiteral("profile"), translator.t(names.value(result.otherProfile))}});
    }
    case Outcome::NotNamed:
    case Outcome::NoSuchProfile:
    case Outcome::NoProgram:
        return translator.t(QStringLiteral("programNotFound"),
                            {{QStringLiteral("program"), program}});
    case Outcome::NotStored:
        return translator.t(QStringLiteral("notSavedText"));
    }
    return {};
}

} // namespace t3orb
