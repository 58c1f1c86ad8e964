#pragma once

#include <QString>
#include <QStringList>

namespace t3orb {

class Translator;

// Why a profile name typed in the create or rename dialog is refused.
enum class ProfileNameNotice {
    None,
    Empty,            // `lengthNotAllowEmpty`
    Length,           // `lengthLimit`
    SpecialCharacter, // a fixed Chinese text in every language
    NameTaken,        // `haveSameName` (create)
    NameTakenByOther, // `isHave` (rename)
};

inline constexpr int ProfileNameMaxLength = 20;

// The create dialog: empty or only white space, then length 1 to 20, then none of < > : " / \ |
// ? * or a control character, then no profile of exactly this name.
ProfileNameNotice checkNewProfileName(const QString &name, const QStringList &existingNames);

// The rename dialog of the profile at `index`: no other profile of exactly this name, then
// length 1 to 20. White space and special characters are accepted here.
ProfileNameNotice checkProfileRename(const QString &name, int index,
                                     const QStringList &existingNames);

// The text the dialog shows for the notice; empty for None.
QString profileNameNoticeText(ProfileNameNotice notice, Translator &translator);

} // namespace t3orb
