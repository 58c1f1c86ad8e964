/*
 * Checks the rules for profile names and the texts that explain a refusal. A new name is tested
 * for being blank, then for length, characters and duplicates, and the first rule it breaks
 * decides the notice; a rename is tested against the other profiles and then for length alone. The
 * same text can therefore pass one check and fail the other.
 */
#include "profiles/ProfileNameRules.h"
#include "i18n/Translator.h"
#include "store/LocalStore.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace t3orb::test {
namespace {

using Notice = ProfileNameNotice;

// The position matters for renaming: "Work" is index 1 and "Game" index 2.
const QStringList Names{QStringLiteral("onboardConfig"), QStringLiteral("Work"),
                        QStringLiteral("Game")};

TEST(ProfileNameRules, CreatingChecksEmptinessLengthCharactersThenDuplicates) {
    // Twenty characters pass and 21 do not. Blank text counts as empty here, whatever white space
    // it is made of. Of the two control characters, 0x1F is refused and 0x7F is accepted.
    const QList<QPair<QString, Notice>> cases{
        {"", Notice::Empty},
        {"   ", Notice::Empty},
        {"\t\n", Notice::Empty},
        {"a", Notice::None},
        {QString(20, u'x'), Notice::None},
        {QString(21, u'x'), Notice::Length},
        {QString(21, u'/'), Notice::Length}, // length is checked before characters
        {" Work ", Notice::None},            // names are compared exactly
        {"work", Notice::None},
        {"Work", Notice::NameTaken},
        {"a/b", Notice::SpecialCharacter},
        {"a\\b", Notice::SpecialCharacter},
        {"<>", Notice::SpecialCharacter},
        {"a:b", Notice::SpecialCharacter},
        {"\"q\"", Notice::SpecialCharacter},
        {"a|b", Notice::SpecialCharacter},
        {"why?", Notice::SpecialCharacter},
        {"a*", Notice::SpecialCharacter},
        {QStringLiteral("a") + QChar(0x1F), Notice::SpecialCharacter},
        {QStringLiteral("a") + QChar(0x7F), Notice::None},
        {"板载配置 2", Notice::None},
    };
    for (const auto &[name, notice] : cases)
        EXPECT_EQ(checkNewProfileName(name, Names), notice) << name.toStdString();
}

TEST(ProfileNameRules, RenamingChecksOtherProfilesThenLengthOnly) {
    // The number is the index of the profile being renamed, whose own entry is left out of the
    // comparison: "Work" is fine at 1 but taken at 2. Slashes and blanks pass, and empty text is a
    // matter of length, not of emptiness.
    const QList<std::tuple<QString, int, Notice>> cases{
        {"Work", 1, Notice::None}, // its own current name
        {"Work", 2, Notice::NameTakenByOther},
        {"a/b", 1, Notice::None},
        {"   ", 1, Notice::None},
        {"", 1, Notice::Length},
        {QString(21, u'x'), 1, Notice::Length},
        {QString(20, u'x'), 1, Notice::None},
        {"onboardConfig", 2, Notice::NameTakenByOther},
    };
    for (const auto &[name, index, notice] : cases)
        EXPECT_EQ(checkProfileRename(name, index, Names), notice)
            << name.toStdString() << " at " << index;
}

TEST(ProfileNameRules, NoticesReadInTheCurrentLanguageExceptTheCharacterOne) {
    QTemporaryDir dir;
    LocalStore store(dir.filePath(QStringLiteral("store.sqlite")));
    Translator translator(store);
    translator.applyLanguage(QStringLiteral("en_US"));

    // No notice gives an empty text, so there is nothing to show.
    EXPECT_EQ(profileNameNoticeText(Notice::None, translator), QString());
    EXPECT_EQ(profileNameNoticeText(Notice::Empty, translator),
              QStringLiteral("Profile name cannot be empty"));
    EXPECT_EQ(profileNameNoticeText(Notice::Length, translator),
              QStringLiteral("Profile name must be 1–20 characters long"));
    EXPECT_EQ(profileNameNoticeText(Notice::NameTaken, translator),
              QStringLiteral("Profile name already exists! Please enter a different name"));
    EXPECT_EQ(profileNameNoticeText(Notice::NameTakenByOther, translator),
              QStringLiteral("This name already exists. Please enter a different name"));
    // This notice stays Chinese although en_US is applied, so translating it means changing this
    // expectation too.
    EXPECT_EQ(profileNameNoticeText(Notice::SpecialCharacter, translator),
              QStringLiteral("配置名称不能包含特殊字符"));
}

} // namespace
} // namespace t3orb::test
