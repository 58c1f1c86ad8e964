/*
 * Checks a typed profile name and returns the first rule it breaks, which profileNameNoticeText
 * turns into the dialog's text. The create and rename checks share the length test but differ in
 * order and in what they accept, so a name that passes one may fail the other.
 */
#include "ProfileNameRules.h"

#include "i18n/Translator.h"

#include <algorithm>

namespace t3orb {

namespace {

bool hasLengthOutOfRange(const QString &name) {
    // size() counts UTF-16 units, so a character outside the basic plane, such as an emoji, uses
    // two of the 20.
    return name.size() < 1 || name.size() > ProfileNameMaxLength;
}

bool isForbiddenCharacter(QChar c) {
    return c.unicode() <= 0x1F || QStringView(u"<>:\"/\\|?*").contains(c);
}

} // namespace

ProfileNameNotice checkNewProfileName(const QString &name, const QStringList &existingNames) {
    // Trimming serves this test alone: " A" and "A" count as different names below.
    if (name.trimmed().isEmpty())
        return ProfileNameNotice::Empty;
    if (hasLengthOutOfRange(name))
        return ProfileNameNotice::Length;
    if (std::any_of(name.begin(), name.end(), isForbiddenCharacter))
        return ProfileNameNotice::SpecialCharacter;
    if (existingNames.contains(name))
        return ProfileNameNotice::NameTaken;
    return ProfileNameNotice::None;
}

ProfileNameNotice checkProfileRename(const QString &name, int index,
                                     const QStringList &existingNames) {
    for (qsizetype i = 0; i < existingNames.size(); ++i) {
        // Skipping the profile's own position lets it keep its name.
        if (i != index && existingNames[i] == name)
            return ProfileNameNotice::NameTakenByOther;
    }
    if (hasLengthOutOfRange(name))
        return ProfileNameNotice::Length;
    return ProfileNameNotice::None;
}

QString profileNameNoticeText(ProfileNameNotice notice, Translator &translator) {
    switch (notice) {
    case ProfileNameNotice::None:
        return {};
    case ProfileNameNotice::Empty:
        return translator.t(QStringLiteral("lengthNotAllowEmpty"));
    case ProfileNameNotice::Length:
        return translator.t(QStringLiteral("lengthLimit"));
    case ProfileNameNotice::SpecialCharacter:
        return QStringLiteral("配置名称不能包含特殊字符");
    case ProfileNameNotice::NameTaken:
        return translator.t(QStringLiteral("haveSameName"));
    case ProfileNameNotice::NameTakenByOther:
        return translator.t(QStringLiteral("isHave"));
    }
    return {};
}

} // namespace t3orb
