/*
 * Covers the list of profiles: how it is first made or loaded, how each edit changes it, and how
 * it reaches local storage. initProfiles() takes the stored list or falls back to the onboard one,
 * the edits work by index, and the results are compared both in memory and as stored text. Two
 * rules run through the tests: exactly one profile stays active after a deletion, and members the
 * program does not know survive an update. Many comparisons use dump(), where member order counts
 * as well as content.
 */
#include "LogCapture.h"
#include "ProfileTestFixture.h"
#include "support/EventLoop.h"

#include "profiles/ProfileRecord.h"
#include "protocol/DeviceLayout.h"

#include <QSignalSpy>

namespace t3orb::test {
namespace {

using json = nlohmann::ordered_json;

class ProfileStoreTest : public ProfileTestFixture {
protected:
    // Profiles named by the letters of `names`; the one at `active` is active.
    static json namedList(const std::string &names, int active) {
        // Only the profile whose index equals `active` gets the mark: "ABC" with 2 marks C, and a
        // number outside the letters would mark none.
        json list = json::array();
        for (std::size_t i = 0; i < names.size(); ++i)
            list.push_back(profile(std::string(1, names[i]), static_cast<int>(i) == active));
        return list;
    }
};

TEST_F(ProfileStoreTest, FirstStartGivesTheOnboardProfileAndStoresIt) {
    // The list is empty until initProfiles() has been given the device.
    EXPECT_EQ(store.count(), 0);
    store.initProfiles(TestDeviceId);

    const json profiles = store.profiles();
    ASSERT_EQ(profiles.size(), 1u);
    const json &onboard = profiles[0];
    EXPECT_EQ(profileName(onboard), QStringLiteral("onboardConfig"));
    EXPECT_TRUE(isActiveProfile(onboard));

    // The layout writes codes as hex text; the profile holds them as numbers.
    const json expectedKeys = json::parse(R"([
        {"index":0,"keyValue":0,"keyName":"leftButton","lang":"","type":32,"code1":1,"code2":0,"code3":0},
        {"index":1,"keyValue":1,"keyName":"rightButton","lang":"","type":32,"code1":2,"code2":0,"code3":0},
        {"index":2,"keyValue":2,"keyName":"middleButton","lang":"","type":32,"code1":4,"code2":0,"code3":0},
        {"index":3,"keyValue":3,"keyName":"backward","lang":"","type":32,"code1":8,"code2":0,"code3":0},
        {"index":4,"keyValue":4,"keyName":"forward","lang":"","type":32,"code1":16,"code2":0,"code3":0},
        {"index":5,"keyValue":5,"keyName":"DPI","lang":"","type":33,"code1":85,"code2":0,"code3":0},
        {"index":6,"keyValue":6,"keyName":"scrollUp","lang":"","type":33,"code1":56,"code2":1,"code3":0},
        {"index":7,"keyValue":7,"keyName":"scrollDown","lang":"","type":33,"code1":56,"code2":255,"code3":0}
    ])");
    EXPECT_EQ(onboard["mouseKeys"], expectedKeys);
    const json layout = loadLayoutDocument(QStringLiteral("mouse_info_qx7"));
    // The settings are taken over from the layout as they are, unlike the key codes above.
    EXPECT_EQ(onboard["defaultConfig"], layout["DefaultProfile"]["defaultConfig"]);
    EXPECT_EQ(onboard["defaultConfig"]["dpi6_value"], 26000);

    // Comparing the collected names checks their order and also that no further member is stored.
    std::vector<std::string> members;
    for (const auto &[member, value] : onboard.items())
        members.push_back(member);
    EXPECT_EQ(members, (std::vector<std::string>{"name", "active", "mouseKeys", "defaultConfig"}));

    // Must hold before the next line reads through the optional value.
    ASSERT_TRUE(storedText());
    EXPECT_EQ(*storedText(), QString::fromStdString(profiles.dump())); // compact, no indentation
}

TEST_F(ProfileStoreTest, AStoredListIsTakenUnchangedWithItsOrderAndUnknownMembers) {
    // The two profiles differ in member order and one has an extra "colour", so a load that
    // rebuilt the records would change the text.
    const json stored = json::parse(R"([
        {"defaultConfig":{"lod_value":2,"dpi_index":0},"active":false,"name":"A","mouseKeys":[]},
        {"name":"B","active":true,"mouseKeys":[],"defaultConfig":{},"colour":"teal"}
    ])");
    startWith(stored);
    EXPECT_EQ(store.profiles().dump(), stored.dump());
    EXPECT_EQ(storedList().dump(), stored.dump());
}

TEST_F(ProfileStoreTest, AStoredValueThatGivesNothingBecomesTheOnboardList) {
    // JSON null, an empty list and empty text all count as nothing stored. There is nothing to
    // rescue in them, so no copy is put aside.
    for (const QString &text : {QStringLiteral("null"), QStringLiteral("[]"), QString()}) {
        localStore.setValue(storageKey(), text);
        store.initProfiles(TestDeviceId);
        EXPECT_EQ(store.profiles(), onboardProfileList()) << text.toStdString();
        EXPECT_FALSE(localStore.contains(storageKey() + QStringLiteral("_unreadable")));
    }
}

TEST_F(ProfileStoreTest, AnUnreadableStoredListIsKeptAsideAndTheOnboardListUsed) {
    const QString unreadableKey = storageKey() + QStringLiteral("_unreadable");
    // A list cut off in the middle, a single profile without a list around it, and a number: the
    // last two parse, but are not lists and are treated as unreadable too.
    const QStringList texts{QStringLiteral(R"([{"name":"Work","active":tru)"),
                            QStringLiteral(R"({"name":"Work","active":true})"),
                            QStringLiteral("42")};
    for (const QString &text : texts) {
        LogCapture log("t3orb.profiles");
        // A text already put aside is not replaced, so the copy from the previous round has to go
        // before this one can be checked.
        localStore.remove(unreadableKey);
        localStore.setValue(storageKey(), text);

        store.initProfiles(TestDeviceId);

        EXPECT_EQ(store.profiles(), onboardProfileList()) << text.toStdString();
        // The old text is kept exactly as it was, while the entry itself now holds the onboard
        // list.
        EXPECT_EQ(localStore.value(unreadableKey), text);
        EXPECT_EQ(storedList(), onboardProfileList());
        EXPECT_TRUE(log.contains(unreadableKey)) << log.messages().join('\n').toStdString();
    }

    // A second, different unreadable text does not replace the one kept before.
    localStore.setValue(storageKey(), QStringLiteral("{broken"));
    store.initProfiles(TestDeviceId);
    // The last round left "42" under the first key, so the new text goes to the key with "_2"
    // behind it.
    EXPECT_EQ(localStore.value(unreadableKey), texts.last());
    EXPECT_EQ(localStore.value(unreadableKey + QStringLiteral("_2")), QStringLiteral("{broken"));
}

TEST_F(ProfileStoreTest, CreateAppendsAnInactiveIndependentCopy) {
    startWith(namedList("ABC", 2));
    // Gives the source a key of its own, so the comparison of the copied keys below has something
    // to find.
    store.updateMouseKeys(2, {MouseKey{0, 0, QStringLiteral("leftButton"), {}, 0x20, 1, 0, 0}});

    store.createProfile(QStringLiteral("Work"), 2);

    json profiles = store.profiles();
    ASSERT_EQ(profiles.size(), 4u);
    EXPECT_EQ(profileName(profiles[3]), QStringLiteral("Work"));
    EXPECT_FALSE(isActiveProfile(profiles[3]));
    // The source was the active profile and stays so; the copy does not take over the mark.
    EXPECT_EQ(activeProfileIndex(profiles), 2);
    EXPECT_EQ(profiles[3]["mouseKeys"], profiles[2]["mouseKeys"]);
    EXPECT_EQ(storedList(), profiles);

    // Editing the copy shows whether it shares anything with its source: profile 2 must still have
    // the left button and dpi_index 0.
    store.updateMouseKeys(3, {MouseKey{0, 0, QStringLiteral("rightButton"), {}, 0x20, 2, 0, 0}});
    store.updateMouseConfig(3, json{{"dpi_index", 4}});
    profiles = store.profiles();
    EXPECT_EQ(profiles[2]["mouseKeys"][0]["keyName"], "leftButton");
    EXPECT_EQ(profiles[2]["defaultConfig"]["dpi_index"], 0);
    EXPECT_EQ(profiles[3]["mouseKeys"][0]["keyName"], "rightButton");
}

TEST_F(ProfileStoreTest, CallersGetCopiesThatDoNotReachTheStore) {
    startWith(namedList("AB", 0));
    json copy = store.profiles();
    copy[0]["name"] = "changed";
    EXPECT_EQ(profileName(store.profiles()[0]), QStringLiteral("A"));
}

TEST_F(ProfileStoreTest, DeleteMovesTheActiveMarkAsRequired) {
    struct Case {
        std::string names;
        int active;
        int deleted;
        QStringList remaining;
        // Counted in the list after the deletion: with C active at 2, deleting B leaves C at 1.
        int activeAfter;
    };
    const Case cases[] = {
        {"ABC", 0, 0, {"B", "C"}, 0},      // active first profile: the next one takes over
        {"ABC", 2, 2, {"A", "B"}, 1},      // active later profile: the previous one
        {"ABC", 2, 1, {"A", "C"}, 1},      // before the active one: same profile, one up
        {"ABC", 0, 2, {"A", "B"}, 0},      // after the active one
        {"ABC", 1, 5, {"A", "B", "C"}, 1}, // no such profile
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.names + " active " + std::to_string(c.active) + " delete " +
                     std::to_string(c.deleted));
        // Each case begins with a fresh list, so the result of one deletion does not reach the
        // next.
        startWith(namedList(c.names, c.active));
        store.delProfile(c.deleted);
        const json profiles = store.profiles();
        EXPECT_EQ(profileNames(profiles), c.remaining);
        EXPECT_EQ(activeProfileIndex(profiles), c.activeAfter);
        // activeProfileIndex() gives a single index and would not reveal a second mark, so the
        // marks are counted as well.
        int activeCount = 0;
        for (const auto &p : profiles)
            activeCount += isActiveProfile(p) ? 1 : 0;
        EXPECT_EQ(activeCount, 1);
        EXPECT_EQ(storedList(), profiles);
    }
}

TEST_F(ProfileStoreTest, SwitchingAndRenamingChangeOnlyWhatTheySay) {
    startWith(namedList("ABC", 0));
    // Attached after the list is loaded, so that the count covers just the four calls below.
    QSignalSpy changed(&store, &ProfileStore::profilesChanged);

    store.activeProfile(2);
    // The store takes the name as it is, with blanks and slash; the rules for names are not
    // applied here.
    store.renameProfile(1, QStringLiteral("  x/y  "));
    store.activeProfile(7);
    store.renameProfile(-1, QStringLiteral("ignored"));

    const json profiles = store.profiles();
    EXPECT_EQ(profileNames(profiles), (QStringList{"A", "  x/y  ", "C"}));
    EXPECT_EQ(activeProfileIndex(profiles), 2);
    EXPECT_FALSE(isActiveProfile(profiles[0]));
    // Four calls but two signals: index 7 and index -1 name no profile and change nothing.
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(storedList(), profiles);
}

TEST_F(ProfileStoreTest, UpdateMouseConfigMergesKeepingOrderAndOtherMembers) {
    startWith(json::parse(R"([{"name":"A","active":true,"mouseKeys":[],
        "defaultConfig":{"report_rate":3,"dpi_index":1,"vendor_extra":7,"lod_value":1},
        "note":"kept"}])"));

    // A partial record changes just the members it holds: dpi_index goes from 1 to 4 in its place,
    // and its neighbours and the "note" outside stay.
    store.updateMouseConfig(0, json{{"dpi_index", 4}});
    EXPECT_EQ(store.profiles()[0].dump(),
              R"({"name":"A","active":true,"mouseKeys":[],)"
              R"("defaultConfig":{"report_rate":3,"dpi_index":4,"vendor_extra":7,"lod_value":1},)"
              R"("note":"kept"})");

    // A whole record updates the members in place and adds the ones the profile lacked.
    MouseConfig config;
    config.report_rate = 1;
    config.dpi_index = 2;
    store.updateMouseConfig(0, config);
    const json merged = store.profiles()[0]["defaultConfig"];
    std::vector<std::string> members;
    for (const auto &[member, value] : merged.items())
        members.push_back(member);
    // Guards the next line, which builds a range of four members and would run past the end of a
    // shorter list.
    ASSERT_GE(members.size(), 4u);
    EXPECT_EQ((std::vector<std::string>(members.begin(), members.begin() + 4)),
              (std::vector<std::string>{"report_rate", "dpi_index", "vendor_extra", "lod_value"}));
    EXPECT_EQ(merged["vendor_extra"], 7);
    // Reading the merged settings back gives the whole record, so the foreign vendor_extra does
    // not disturb it.
    EXPECT_EQ(profileDefaultConfig(store.profiles()[0]), config);

    const json before = store.profiles();
    // With one profile, both 1 and -1 are out of range; the two forms of the call ignore such an
    // index alike.
    store.updateMouseConfig(1, json{{"dpi_index", 0}});
    store.updateMouseConfig(-1, config);
    EXPECT_EQ(store.profiles(), before);
}

TEST_F(ProfileStoreTest, UpdateMouseKeysKeepsMembersTheProgramDoesNotKnow) {
    // The stored key has its codes as hex text, begins with "type" and carries an unknown "glow",
    // which makes it differ from what the program itself would write.
    startWith(json::parse(R"([{"name":"A","active":true,
        "mouseKeys":[{"type":"0x20","index":0,"keyValue":0,"keyName":"leftButton","lang":"",
                      "code1":"0x01","code2":0,"code3":0,"glow":true}],
        "defaultConfig":{}}])"));
    const MouseKeyList keys{MouseKey{0, 0, QStringLiteral("leftButton"), {}, 0x20, 1, 0, 0},
                            MouseKey{1, 1, QStringLiteral("forward"), {}, 0x20, 0x10, 0, 0}};

    store.updateMouseKeys(0, keys);

    // The existing key keeps its member order and "glow" while "0x20" becomes the number 32. The
    // second key is new and gets the usual order, with 0x10 written as 16.
    EXPECT_EQ(store.profiles()[0]["mouseKeys"].dump(),
              R"([{"type":32,"index":0,"keyValue":0,"keyName":"leftButton","lang":"","code1":1,)"
              R"("code2":0,"code3":0,"glow":true},)"
              R"({"index":1,"keyValue":1,"keyName":"forward","lang":"","type":32,"code1":16,)"
              R"("code2":0,"code3":0}])");
    EXPECT_EQ(profileMouseKeys(store.profiles()[0]), keys);

    const json before = store.profiles();
    // There is no profile 1, so even an empty key list clears nothing.
    store.updateMouseKeys(1, {});
    EXPECT_EQ(store.profiles(), before);
}

TEST_F(ProfileStoreTest, AnEmptyListIsNeverWritten) {
    // This store has not been initialised, so it has no profiles and no device; neither an edit
    // nor a direct save may create an entry, not even under the key for an empty device.
    ProfileStore fresh(localStore, time.clock);
    fresh.updateMouseConfig(0, json{{"dpi_index", 1}});
    fresh.saveProfiles(json::array());
    EXPECT_FALSE(localStore.contains(storageKey()));
    EXPECT_FALSE(localStore.contains(ProfileStore::storageKey(QString())));

    startWith(namedList("AB", 0));
    const auto written = storedText();
    store.setProfiles(json::array());
    // The list in memory does become empty, but the stored text keeps A and B, so a later start
    // still finds them.
    EXPECT_EQ(store.count(), 0);
    EXPECT_EQ(storedText(), written);
}

TEST_F(ProfileStoreTest, TheStoredTextIsReadBackAndAFailureLogged) {
    store.initProfiles(TestDeviceId);
    {
        // This capture ends with the block, before the second one is made, because LogCapture
        // supports one at a time.
        LogCapture log("t3orb.profiles");
        store.activeProfile(0);
        // Waits 50 ms beyond the delay so that the check after the write has run before the log is
        // read.
        spin(ProfileStore::ReadBackDelayMs + 50);
        EXPECT_FALSE(log.contains(QStringLiteral("解析 localStorage 失败:")));
    }
    LogCapture log("t3orb.profiles");
    // Writes the list again and so starts another delayed check, which will find the text put
    // there below.
    store.activeProfile(0);
    // Something else mangles the entry before the check runs.
    localStore.setValue(storageKey(), QStringLiteral("[{\"name\":"));
    spin(ProfileStore::ReadBackDelayMs + 50);
    EXPECT_TRUE(log.contains(QStringLiteral("解析 localStorage 失败:")))
        << log.messages().join('\n').toStdString();
}

} // namespace
} // namespace t3orb::test
