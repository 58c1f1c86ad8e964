/*
 * Exports a profile as JSON text and imports such text back, both from memory and from files on
 * disk. An export wraps the stored profile in an object that also names the device model; an
 * import checks that object and appends the profile to the list, inactive and under a free name.
 * The fixture first fills the store with the onboard profile alone, at index 0, so a first import
 * lands at index 1. The refusal tests compare both the list in memory and the stored text with
 * their earlier state.
 */
#include "LogCapture.h"
#include "ProfileTestFixture.h"

#include "i18n/Translator.h"
#include "profiles/ProfileFile.h"
#include "profiles/ProfileRecord.h"

#include <QFile>

namespace t3orb::test {
namespace {

using json = nlohmann::ordered_json;

const QString Model = QStringLiteral("T3ORB");

class ProfileFileTest : public ProfileTestFixture {
protected:
    ProfileFileTest() { store.initProfiles(TestDeviceId); }

    // Builds a file in the form an export has. The profile data may be something other than an
    // object, and the model may be empty, which the refusal cases need.
    static QByteArray file(const json &profileData, const std::string &model = "T3ORB") {
        return QByteArray::fromStdString(
            json{{"deviceModel", model}, {"profileData", profileData}}.dump(2));
    }

    Translator translator{localStore};
};

TEST_F(ProfileFileTest, ExportWritesTheModelThenTheProfileAsStoredIndentedByTwo) {
    // The members are deliberately not in the order of the onboard profile, and "colour" is
    // unknown to the program; ordered_json keeps both as written, so the export can be compared
    // member by member.
    const json work = json::parse(
        R"({"defaultConfig":{"dpi_index":2,"report_rate":3},"name":"Work","active":false,
            "mouseKeys":[{"index":0,"type":32}],"colour":"teal"})");
    store.setProfiles([&](const json &list) {
        json changed = list;
        changed.push_back(work);
        return changed;
    });

    const auto exported = exportProfile(store, 1, Model, translator);

    ASSERT_TRUE(exported);
    EXPECT_EQ(exported->suggestedFileName, QStringLiteral("Work.json"));
    // The start is compared as raw text, which fixes the member order and the indentation by two.
    EXPECT_TRUE(exported->content.startsWith("{\n  \"deviceModel\": \"T3ORB\",\n  \"profileData\": "
                                             "{\n    \"defaultConfig\": {\n      \"dpi_index\": 2"))
        << exported->content.toStdString();
    // Parsing and dumping again removes the white space but keeps the member order, so the whole
    // content is compared without depending on its layout.
    EXPECT_EQ(json::parse(exported->content.toStdString()).dump(),
              json({{"deviceModel", "T3ORB"}, {"profileData", work}}).dump());
    // The list has two profiles, so index 2 is one past the end and gives no export.
    EXPECT_FALSE(exportProfile(store, 2, Model, translator));
}

// The programs a profile names travel in its file as one more member: a reader that does not
// know them keeps them, and a file without them, or with a list this program cannot use, loads.
TEST_F(ProfileFileTest, ProgramsTravelWithTheProfileAndOddOnesAreIgnored) {
    ASSERT_TRUE(store.setProfilePrograms(0, {QStringLiteral("game.exe")}));
    ASSERT_TRUE(store.setReturnProfile(0));
    const auto exported = exportProfile(store, 0, Model, translator);
    ASSERT_TRUE(exported);
    const json sent = json::parse(exported->content.toStdString());
    EXPECT_EQ(sent["profileData"]["programs"], json::array({"game.exe"}));

    // Only non-empty strings in a list count as programs: of the five entries in the first case,
    // 7, the empty text and null are passed over and two names remain. A bare string or an object
    // gives none.
    const struct {
        json programs;
        QStringList read;
    } cases[] = {
        {json::array({"game.exe", 7, "", nullptr, "tool"}), {"game.exe", "tool"}},
        {json("game.exe"), {}},
        {json::object(), {}},
    };
    for (const auto &c : cases) {
        json data = sent["profileData"];
        data["name"] = "Imported";
        data["programs"] = c.programs;
        ASSERT_EQ(importProfileData(store, file(data), Model), ProfileImportOutcome::Imported);
        const json imported = store.profiles().back();
        EXPECT_EQ(profilePrograms(imported), c.read) << c.programs.dump();
        // Reading ignores the odd entries but importing does not remove them, so the member is
        // compared with what the file held.
        EXPECT_EQ(imported["programs"], c.programs) << "kept as it came";
        // The exported profile was the return profile, so its file carries that mark; the import
        // has to drop it or the list would have two.
        EXPECT_FALSE(isReturnProfile(imported)) << "the list keeps its own profile to come back to";
        // Takes the list back to the one profile, so the next case starts with the name free and
        // its import last again.
        store.delProfile(store.count() - 1);
    }

    // Stands for a file that has neither member: it must load just the same and read as having no
    // programs.
    json old = sent["profileData"];
    old.erase("programs");
    old.erase("returnProfile");
    ASSERT_EQ(importProfileData(store, file(old), Model), ProfileImportOutcome::Imported);
    EXPECT_TRUE(profilePrograms(store.profiles().back()).isEmpty());

    // A copy made in the panel is a profile of its own, not a second one for the same programs.
    store.createProfile(QStringLiteral("Copy"), 0);
    EXPECT_TRUE(profilePrograms(store.profiles().back()).isEmpty());
    EXPECT_FALSE(isReturnProfile(store.profiles().back()));
    // Copying takes nothing from the source, which keeps its mark.
    EXPECT_TRUE(isReturnProfile(store.profiles()[0]));
}

TEST_F(ProfileFileTest, TheExportFileNameIsTheShownNameMadeSafe) {
    // The onboard profile is stored as "onboardConfig" but shown under a translated name, and the
    // file name follows the shown one, so it changes with the language.
    translator.applyLanguage(QStringLiteral("en_US"));
    EXPECT_EQ(exportProfile(store, 0, Model, translator)->suggestedFileName,
              QStringLiteral("Onboard Profile.json"));
    translator.applyLanguage(QStringLiteral("zh_CN"));
    EXPECT_EQ(exportProfile(store, 0, Model, translator)->suggestedFileName,
              QStringLiteral("板载配置.json"));

    // Each forbidden character becomes one underscore, so nine of them give nine. White space at
    // the ends is cut and inside it stays; a name with nothing left becomes "profile". In "../x"
    // the dots stay and the slash is replaced, so the result cannot lead out of a folder.
    const QList<QPair<QString, QString>> names{
        {"a:b", "a_b.json"},
        {R"(\/:*?"<>|)", "_________.json"},
        {"  Work 2 \t", "Work 2.json"},
        {"   ", "profile.json"},
        {"", "profile.json"},
        {"../x", ".._x.json"},
    };
    for (const auto &[shown, fileName] : names)
        EXPECT_EQ(profileExportFileName(shown), fileName) << shown.toStdString();
}

TEST_F(ProfileFileTest, ImportAppendsAnInactiveCopyWithTheNextFreeName) {
    // With "Work" and "Work(1)" both taken, the import of "Work" has to go on to "Work(2)". It
    // lands at index 3, behind the onboard profile and these two.
    store.createProfile(QStringLiteral("Work"), 0);
    store.createProfile(QStringLiteral("Work(1)"), 0);
    const json data = json::parse(
        R"({"macroHint":{"slot":3},"name":"Work","active":true,"mouseKeys":[],"defaultConfig":{}})");

    EXPECT_EQ(importProfileData(store, file(data), Model), ProfileImportOutcome::Imported);

    const json profiles = store.profiles();
    ASSERT_EQ(profiles.size(), 4u);
    // "active" turns false in its old place, and the unknown "macroHint" stays in front: the
    // import edits the members it must and does not rebuild the profile.
    EXPECT_EQ(profiles[3].dump(), R"x({"macroHint":{"slot":3},"name":"Work(2)","active":false,)x"
                                  R"x("mouseKeys":[],"defaultConfig":{}})x");
    EXPECT_EQ(activeProfileIndex(profiles), 0);
    EXPECT_EQ(storedList(), profiles);
}

TEST_F(ProfileFileTest, AnExportedProfileComesBackWithItsMembersInOrder) {
    // "b" stands before "a" so that a step which sorts members by name would show up in the
    // comparison.
    store.updateMouseConfig(0, json{{"dpi_index", 5}, {"vendor_extra", json{{"b", 1}, {"a", 2}}}});
    const json original = store.profiles()[0];

    const auto exported = exportProfile(store, 0, Model, translator);
    ASSERT_TRUE(exported);
    // The same content is imported twice: the original holds the plain name, so the copies get (1)
    // and then (2).
    ASSERT_EQ(importProfileData(store, exported->content, Model), ProfileImportOutcome::Imported);
    ASSERT_EQ(importProfileData(store, exported->content, Model), ProfileImportOutcome::Imported);

    json expected = original;
    // Assigning to a member that exists keeps its position in ordered_json, so the expected text
    // has the order of the original.
    expected["name"] = "onboardConfig(1)";
    expected["active"] = false;
    const json profiles = store.profiles();
    EXPECT_EQ(profiles[1].dump(), expected.dump());
    EXPECT_EQ(profileName(profiles[2]), QStringLiteral("onboardConfig(2)"));
    EXPECT_EQ(activeProfileIndex(profiles), 0);
}

TEST_F(ProfileFileTest, ARefusedFileLeavesTheListAndTheStoredTextAlone) {
    const json work{{"name", "Work"}, {"active", false}};
    struct Case {
        const char *what;
        QByteArray bytes;
        ProfileImportOutcome outcome;
        // Key of the text shown to the user; empty when there is nothing to tell.
        const char *notice;
    };
    // Text that does not parse is an invalid file, and so is a bare null; JSON of the wrong shape
    // is an invalid profile file. An empty model counts as wrong shape, but a number or a trailing
    // space counts as another model. chopped(3) removes both closing braces. The deeply nested
    // case has matching brackets, so its depth alone is the reason to refuse it, and the last case
    // is a single byte over the limit.
    const Case cases[] = {
        {"empty file", "", ProfileImportOutcome::NothingToImport, ""},
        {"not JSON", "deviceModel: T3ORB", ProfileImportOutcome::InvalidFile, "failTypeError"},
        {"truncated", file(work).chopped(3), ProfileImportOutcome::InvalidFile, "failTypeError"},
        {"null document", "null", ProfileImportOutcome::InvalidFile, "failTypeError"},
        {"a list", "[1, 2]", ProfileImportOutcome::InvalidProfileFile, "errorType"},
        {"a number", "7", ProfileImportOutcome::InvalidProfileFile, "errorType"},
        {"no profileData", R"({"deviceModel":"T3ORB"})", ProfileImportOutcome::InvalidProfileFile,
         "errorType"},
        {"no deviceModel", R"({"profileData":{"name":"Work"}})",
         ProfileImportOutcome::InvalidProfileFile, "errorType"},
        {"empty deviceModel", file(work, ""), ProfileImportOutcome::InvalidProfileFile,
         "errorType"},
        {"empty profileData", file(json::object()), ProfileImportOutcome::InvalidProfileFile,
         "errorType"},
        {"profileData not an object", file("Work"), ProfileImportOutcome::InvalidProfileFile,
         "errorType"},
        {"model with a trailing space", file(work, "T3ORB "),
         ProfileImportOutcome::OtherDeviceModel, "notApplicable"},
        {"another model", file(work, "QX7 A"), ProfileImportOutcome::OtherDeviceModel,
         "notApplicable"},
        {"model as a number", R"({"deviceModel":5,"profileData":{"name":"Work"}})",
         ProfileImportOutcome::OtherDeviceModel, "notApplicable"},
        {"not UTF-8", "{\"deviceModel\":\"T3ORB\",\"profileData\":{\"name\":\"W\xe9rk\"}}",
         ProfileImportOutcome::InvalidFile, "failTypeError"},
        {"nested deeper than any profile",
         R"({"deviceModel":"T3ORB","profileData":{"name":"Deep","x":)" + QByteArray(100000, '[') +
             QByteArray(100000, ']') + "}}",
         ProfileImportOutcome::InvalidFile, "failTypeError"},
        {"too large", QByteArray(MaxProfileFileBytes + 1, ' '), ProfileImportOutcome::TooLarge,
         "failTypeError"},
    };
    const json before = store.profiles();
    const auto storedBefore = storedText();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Keeps the messages that these refusals log out of the test output.
        LogCapture quiet("t3orb.profiles");
        EXPECT_EQ(importProfileData(store, c.bytes, Model), c.outcome);
        EXPECT_EQ(profileImportNotice(c.outcome).textKey, QLatin1String(c.notice));
        EXPECT_EQ(store.profiles(), before);
        // Comparing the text, and not just the parsed list, also catches a rewrite that changes
        // the layout alone.
        EXPECT_EQ(storedText(), storedBefore);
    }
}

TEST_F(ProfileFileTest, AFullListRefusesTheImport) {
    // Starts at 1 because the onboard profile already takes one place, so maxProfiles - 1 more
    // fill the list.
    for (int i = 1; i < maxProfiles; ++i)
        store.createProfile(QStringLiteral("P%1").arg(i), 0);
    ASSERT_TRUE(store.isFull());
    const json before = store.profiles();

    const auto outcome = importProfileData(store, file({{"name", "Work"}}), Model);

    EXPECT_EQ(outcome, ProfileImportOutcome::ListFull);
    const ProfileImportNotice notice = profileImportNotice(outcome);
    EXPECT_EQ(notice.titleKey, QStringLiteral("importFail"));
    EXPECT_EQ(notice.textKey, QStringLiteral("maxLimit"));
    EXPECT_EQ(store.profiles(), before);
    // The model is checked before the size of the list.
    EXPECT_EQ(importProfileData(store, file({{"name", "Work"}}, "QX7"), Model),
              ProfileImportOutcome::OtherDeviceModel);
}

TEST_F(ProfileFileTest, AProfileWithoutANameIsImportedWithoutOne) {
    ASSERT_EQ(importProfileData(store, file({{"mouseKeys", json::array()}}), Model),
              ProfileImportOutcome::Imported);
    // No name is made up for it. "active" was missing in the file and is therefore added at the
    // end.
    EXPECT_EQ(store.profiles()[1].dump(), R"({"mouseKeys":[],"active":false})");
}

TEST_F(ProfileFileTest, AFileSavedWithAByteOrderMarkIsAccepted) {
    // These three bytes are the UTF-8 byte order mark, which comes before the opening brace.
    EXPECT_EQ(importProfileData(store, "\xEF\xBB\xBF" + file({{"name", "Work"}}), Model),
              ProfileImportOutcome::Imported);
}

TEST_F(ProfileFileTest, ReadingAFileStopsAtTheSizeLimit) {
    const QString valid = dir.filePath(QStringLiteral("work.json"));
    const QString large = dir.filePath(QStringLiteral("large.json"));
    {
        QFile out(valid);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(file({{"name", "Work"}}));
        QFile big(large);
        ASSERT_TRUE(big.open(QIODevice::WriteOnly));
        big.write(QByteArray(MaxProfileFileBytes + 10, ' '));
    }
    LogCapture quiet("t3orb.profiles");
    EXPECT_EQ(importProfileFile(store, large, Model), ProfileImportOutcome::TooLarge);
    // A file that cannot be opened has an outcome of its own, apart from one that is too large.
    EXPECT_EQ(importProfileFile(store, dir.filePath(QStringLiteral("missing.json")), Model),
              ProfileImportOutcome::ReadFailed);
    // Neither failed import may have added a profile, or the valid one below would not be at index
    // 1.
    EXPECT_EQ(store.count(), 1);
    EXPECT_EQ(importProfileFile(store, valid, Model), ProfileImportOutcome::Imported);
    EXPECT_EQ(profileName(store.profiles()[1]), QStringLiteral("Work"));
}

} // namespace
} // namespace t3orb::test
