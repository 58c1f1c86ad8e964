/*
 * Tests how MacroStore keeps a device's macro list in a LocalStore as JSON text. initMacro picks
 * the device and loads its list; later changes go to that device's key, so each test calls it
 * first. The tests read the raw stored text besides the store's own answer, to see what was really
 * written. They also cover lists that can't be read and writes that fail.
 */
#include "macros/MacroStore.h"

#include "MacroSamples.h"
#include "MacrosLog.h"
#include "macros/MacroJson.h"
#include "store/LocalStore.h"

#include <QTemporaryDir>

#include <functional>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

using namespace t3orb;
using t3orb::testing::fireKeyMacro;
using t3orb::testing::macroNamed;
using t3orb::testing::MacrosLog;

namespace {

const QString DeviceId = QStringLiteral("20251124094022");
const QString StorageKey = QStringLiteral("macro_20251124094022");

// Member order matters: the database file lives in dir, and store works on localStore. Destruction
// runs backwards, so the directory goes last.
class MacroStoreTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    LocalStore localStore{dir.filePath(QStringLiteral("store.sqlite"))};
    MacroStore store{localStore};

    // Parses the stored text itself, bypassing MacroStore's reader, so a mistake shared by its
    // reader and writer would still show.
    nlohmann::ordered_json storedJson() const {
        return nlohmann::ordered_json::parse(localStore.value(StorageKey).value().toStdString());
    }
};

TEST_F(MacroStoreTest, EveryChangeIsStoredUnderTheDeviceAndLoadsBackTheSame) {
    EXPECT_TRUE(store.initMacro(DeviceId).isEmpty());
    EXPECT_FALSE(localStore.contains(StorageKey)); // loading alone writes nothing

    Macro counted = macroNamed("counted", 0);
    counted.cycle = 3;
    counted.active = true;
    MacroAction pause;
    pause.id = QStringLiteral("p");
    pause.type = MacroAction::Pause;
    pause.delay = 0;
    // Lands between the key press and release, so the finished list is press, pause, release,
    // click. The JSON checks below use these positions: 1 is the pause, 3 the click.
    counted.actions.insert(1, pause);
    MacroAction click; // captured in the editor: button number as a number
    click.id = QStringLiteral("c");
    click.type = MacroAction::MouseButton;
    click.webCode = 2;
    click.action = QStringLiteral("mousedown");
    counted.actions.append(click);

    // Three ways of changing the list follow in turn: a whole new list, one position, and a
    // function that gets the current list and returns the next.
    store.setMacroList({macroNamed("plain"), counted, fireKeyMacro()});
    store.changeMacro(0, macroNamed("plain v2", 4));
    store.setMacroList([](const MacroList &old) { return old + MacroList{macroNamed("last")}; });
    const MacroList expected{macroNamed("plain v2", 4), counted, fireKeyMacro(),
                             macroNamed("last")};
    EXPECT_EQ(store.macroList(), expected);

    // Absent optional members are left out; text and numbers keep their kind.
    const auto json = storedJson();
    EXPECT_FALSE(json[0].contains("cycle"));
    EXPECT_FALSE(json[0].contains("active"));
    EXPECT_EQ(json[1]["cycle"], 3);
    EXPECT_FALSE(json[1]["actions"][1].contains("webCode"));
    EXPECT_FALSE(json[1]["actions"][1].contains("keyChar"));
    // A delay of 0 is a value and must be written, unlike the members that are unset.
    EXPECT_EQ(json[1]["actions"][1]["delay"], 0);
    // The captured click keeps its button as the number 2, while the fire key macro's "0" stays
    // text and its id stays a number.
    EXPECT_EQ(json[1]["actions"][3]["webCode"], 2);
    EXPECT_EQ(json[2]["actions"][1]["id"], 1);
    EXPECT_EQ(json[2]["actions"][1]["webCode"], "0");
    EXPECT_EQ(json[2]["isFireKey"], true);

    // A second store has nothing in memory, so an equal list must have come from the stored text.
    // Another device id leads to another key, hence the empty list.
    MacroStore reloaded(localStore);
    EXPECT_EQ(reloaded.initMacro(DeviceId), expected);
    EXPECT_TRUE(reloaded.initMacro(QStringLiteral("another mouse")).isEmpty());
}

TEST_F(MacroStoreTest, DeletionsAndMisplacedPositionsPersistOrChangeNothing) {
    store.initMacro(DeviceId);
    store.setMacroList({macroNamed("a"), macroNamed("b"), macroNamed("c"), macroNamed("d")});
    const QString before = localStore.value(StorageKey).value();

    // Position 4 is one past the end of the four macros. The call must return the list as it is
    // and leave the stored text alone.
    EXPECT_EQ(store.changeMacro(4, macroNamed("x")).size(), 4);
    EXPECT_EQ(store.deleteMacros({-1, 4}).size(), 4);
    EXPECT_EQ(localStore.value(StorageKey), before);

    // Positions refer to the list before the call. The repeated 3 counts once and 9 is ignored, so
    // "b" and "d" go. Deleting one after the other without care would shift later positions.
    EXPECT_EQ(store.deleteMacros({3, 1, 3, 9}), (MacroList{macroNamed("a"), macroNamed("c")}));
    EXPECT_EQ(store.deleteMacro(0), MacroList{macroNamed("c")});
    EXPECT_EQ(storedJson().size(), 1u);
    EXPECT_EQ(storedJson()[0]["name"], "c");
}

// checkName answers true when the name is taken. The second argument is the macro's present name,
// which may be kept. The comparison is exact: case and a trailing space make a different name.
TEST_F(MacroStoreTest, CheckNameSkipsOnlyTheMacrosOwnName) {
    store.initMacro(DeviceId);
    store.setMacroList({macroNamed("Jump"), macroNamed("Reload")});
    EXPECT_TRUE(store.checkName(QStringLiteral("Jump")));
    EXPECT_TRUE(store.checkName(QStringLiteral("Jump"), QStringLiteral("Reload")));
    EXPECT_FALSE(store.checkName(QStringLiteral("Jump"), QStringLiteral("Jump")));
    EXPECT_FALSE(store.checkName(QStringLiteral("jump")));
    EXPECT_FALSE(store.checkName(QStringLiteral("Jump ")));
}

TEST_F(MacroStoreTest, OldListsGetTheirFireKeyMacroMarkedByName) {
    // The first two entries have no mark and get one from their name. The third is marked false,
    // and loading must not override that.
    localStore.setValue(StorageKey, QStringLiteral(R"([
        {"name":"Fire key","type":2,"actions":[]},
        {"name":"火力键","type":0,"actions":[]},
        {"name":"Fire key","type":2,"actions":[],"isFireKey":false}])"));
    const MacroList loaded = store.initMacro(DeviceId);
    ASSERT_EQ(loaded.size(), 3);
    EXPECT_EQ(loaded[0].isFireKey, true);
    EXPECT_EQ(loaded[1].isFireKey, true);
    EXPECT_EQ(loaded[2].isFireKey, false);
}

TEST_F(MacroStoreTest, AnUnreadableStoredListIsKeptAsideUntilTheUserChangesTheList) {
    // Two ways of being unreadable: text cut off in the middle, and valid JSON that is an object
    // instead of a list.
    const QString garbled = QStringLiteral(R"([{"name":"half a macro","type":2,"act)");
    const QString wrongShape = QStringLiteral(R"({"name":"not a list","type":2,"actions":[]})");
    const QString unreadableKey = StorageKey + QStringLiteral("_unreadable");
    localStore.setValue(StorageKey, garbled);
    {
        // Lives only in this block, so lines logged by the loads further down are not counted.
        MacrosLog log;
        EXPECT_TRUE(store.initMacro(DeviceId).isEmpty());
        ASSERT_EQ(log.lines().size(), 1);
        EXPECT_TRUE(log.lines()[0].contains(unreadableKey));
    }
    EXPECT_EQ(localStore.value(unreadableKey), garbled);
    // Loading leaves the original under its own key; the copy is an addition, not a move.
    EXPECT_EQ(localStore.value(StorageKey), garbled);

    // Loading the same text again keeps one copy; a different unreadable text gets its own key.
    store.initMacro(DeviceId);
    localStore.setValue(StorageKey, wrongShape);
    EXPECT_TRUE(store.initMacro(DeviceId).isEmpty());
    EXPECT_EQ(localStore.value(unreadableKey), garbled);
    EXPECT_EQ(localStore.value(unreadableKey + QStringLiteral("_2")), wrongShape);

    // The first change replaces the unreadable text under the main key. The copy set aside must
    // survive it.
    store.setMacroList({macroNamed("fresh")});
    EXPECT_EQ(localStore.value(StorageKey), macroListToText({macroNamed("fresh")}));
    EXPECT_EQ(localStore.value(unreadableKey), garbled);
}

TEST_F(MacroStoreTest, AChangeTheStoreCannotWriteLeavesTheLastSavedList) {
    store.initMacro(DeviceId);
    const MacroList saved{macroNamed("a"), macroNamed("b"), fireKeyMacro()};
    store.setMacroList(saved);
    const QString savedText = localStore.value(StorageKey).value();
    // Connected after the list is set up, so the counter sees only signals from the changes under
    // test.
    int changes = 0;
    QObject::connect(&store, &MacroStore::macroListChanged, [&] { ++changes; });

    // Every way of changing the list must fail alike. Where a call returns the list, it must
    // return the saved one, not the attempted one.
    const struct {
        const char *what;
        std::function<void()> change;
    } cases[] = {
        {"set", [&] { store.setMacroList({macroNamed("x")}); }},
        {"set by function",
         [&] { store.setMacroList([](const MacroList &old) { return old.mid(1); }); }},
        {"change", [&] { EXPECT_EQ(store.changeMacro(0, macroNamed("y")), saved); }},
        {"delete",
         [&] {
             EXPECT_EQ(store.deleteMacros({0, 1}), saved);
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Armed anew for each case, since it covers a single write. The log below is new each time
        // too, so exactly one line is expected per case.
        localStore.failNextWrites(1);
        MacrosLog log;
        c.change();
        EXPECT_EQ(store.macroList(), saved);
        EXPECT_EQ(localStore.value(StorageKey), savedText);
        // Opens the same file a second time to check what is on disk, not what localStore may hold
        // in memory.
        EXPECT_EQ(LocalStore(localStore.path()).value(StorageKey), savedText);
        EXPECT_EQ(MacroStore(localStore).initMacro(DeviceId), saved);
        EXPECT_EQ(changes, 0);
        ASSERT_EQ(log.lines().size(), 1);
        EXPECT_TRUE(log.lines()[0].contains(QStringLiteral("not saved")))
            << log.lines()[0].toStdString();
    }
    // The next write that works saves the change.
    store.deleteMacro(0);
    // One signal in total: the four failed changes sent none, and the delete that worked sent one.
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(LocalStore(localStore.path()).value(StorageKey), macroListToText(saved.mid(1)));
}

} // namespace
