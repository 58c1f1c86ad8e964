/*
 * Follows macros out to files and back in: naming, the JSON of one macro, the zip with its
 * manifest, and the import that checks, renames and stores what it reads. Plain tests call the
 * export functions and the record importer directly. Those using the fixture work on a real
 * database in a temporary directory, because they also compare the stored text after a refusal.
 * The import tests share one rule: a file is either taken with its usable macros or refused with
 * list and storage unchanged.
 */
#include "macros/MacroExport.h"
#include "macros/MacroFileReader.h"
#include "macros/MacroImport.h"
#include "macros/MacroJson.h"
#include "macros/MacroStore.h"
#include "macros/ZipArchive.h"

#include "MacroSamples.h"
#include "MacrosLog.h"
#include "store/LocalStore.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

using namespace t3orb;
using nlohmann::ordered_json;
using t3orb::testing::fireKeyMacro;
using t3orb::testing::keyAction;
using t3orb::testing::macroNamed;
using t3orb::testing::MacrosLog;
using t3orb::testing::moveAction;
using Status = MacroImportOutcome::Status;

namespace {

// The single-digit month, day, hour and minute make the file names prove their zero padding:
// 20250307_0905.
const QDateTime ExportTime(QDate(2025, 3, 7), QTime(9, 5));

QStringList namesOf(const MacroList &macros) {
    QStringList names;
    for (const Macro &m : macros)
        names.append(m.name);
    return names;
}

QByteArray document(const ordered_json &json) {
    return QByteArray::fromStdString(json.dump());
}

// The loop mode ends up as "type" in the JSON, so the default gives a record with type 2.
ordered_json record(const QString &name, int loopMode = 2) {
    return macroToJson(macroNamed(name, loopMode));
}

// Uses EXPECT because ASSERT cannot be used in a function that returns a value. If writing fails,
// the test is marked failed and goes on with empty bytes.
QByteArray zipOf(const QList<std::pair<QString, QByteArray>> &entries) {
    auto bytes = writeZip(entries);
    EXPECT_TRUE(bytes);
    return bytes.value_or(QByteArray());
}

// A document whose one action has an id nested `levels` deep, followed by further members.
QByteArray deeplyNested(int levels) {
    // The brackets are balanced, so the text is valid JSON at any depth and nothing but the
    // nesting can get it refused. Three levels give "id":[[[]]].
    return QByteArray(R"([{"name":"deep","type":2,"actions":[{"id":)") + QByteArray(levels, '[') +
           QByteArray(levels, ']') + QByteArray(R"(,"type":1,"action":"keydown"}]}])");
}

// Writes `value` little-endian at `offset`.
void patch32(QByteArray &bytes, qsizetype offset, quint32 value) {
    // The lowest byte goes first: 0xF0000000 is written as 00 00 00 F0. The four bytes must
    // already exist, as the loop overwrites and does not insert.
    for (int i = 0; i < 4; ++i)
        bytes[offset + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

// Claims `size` as the uncompressed size of every entry, in local and central headers alike.
QByteArray withClaimedSize(QByteArray zip, quint32 size) {
    // In the zip format the uncompressed size sits 22 bytes into a local header and 24 bytes into
    // a central one. Both are patched so that the two copies agree and a reader cannot refuse the
    // file merely because they differ.
    for (qsizetype at = zip.indexOf("PK\x03\x04"); at >= 0; at = zip.indexOf("PK\x03\x04", at + 4))
        patch32(zip, at + 22, size);
    for (qsizetype at = zip.indexOf("PK\x01\x02"); at >= 0; at = zip.indexOf("PK\x01\x02", at + 4))
        patch32(zip, at + 24, size);
    return zip;
}

// Gives each test its own database and macro store. The members depend on their order: the
// directory must exist before the database opens in it, and the store is built on the database.
// Destruction runs the other way, so the database goes before its directory is removed.
class MacroFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // The two starting macros take indexes 0 and 1, so whatever a test imports begins at index
        // 2. The name "M" is there to collide with imported names.
        store.initMacro(QStringLiteral("20251124094022"));
        store.setMacroList({macroNamed("M"), fireKeyMacro()});
    }

    QTemporaryDir dir;
    LocalStore localStore{dir.filePath(QStringLiteral("store.sqlite"))};
    MacroStore store{localStore};
};

} // namespace

TEST(MacroFileNames, FollowTheExportRules) {
    // A percent sign is replaced here, while the name of an archive entry keeps it, as checked
    // further down.
    EXPECT_EQ(singleMacroFileName("50%"), "macro_50_.json");
    EXPECT_EQ(singleMacroFileName(R"(a/b\c?d*e:f|g"h<i>j)"), "macro_a_b_c_d_e_f_g_h_i_j.json");
    EXPECT_EQ(singleMacroFileName(""), "macro_macro.json");
    EXPECT_EQ(singleMacroFileName("连招 1"), "macro_连招 1.json");

    // Each result is added to the list before the next call, which is how the second and third
    // name learn that A_B.json is gone. All three names clean to the same text, so they end as
    // A_B, A_B (1) and A_B (2).
    QList<QString> taken;
    for (const QString name : {"A/B", "A:B", "A|B"})
        taken.append(macroEntryName(name, 0, taken));
    EXPECT_EQ(taken, (QList<QString>{"A_B.json", "A_B (1).json", "A_B (2).json"}));
    EXPECT_EQ(macroEntryName("50%", 0, {}), "50%.json");
    // An empty name falls back to the index passed in, here 4.
    EXPECT_EQ(macroEntryName("", 4, {}), "macro_4.json");
    // A macro called "manifest" must not take the manifest's place.
    EXPECT_EQ(macroEntryName("manifest", 0, {}), "manifest (1).json");

    EXPECT_EQ(macroSetFileName(ExportTime, false), "macros_20250307_0905.zip");
    EXPECT_EQ(macroSetFileName(ExportTime, true), "macros_selected_20250307_0905.zip");
}

TEST(MacroFileContent, ASingleMacroDocumentHoldsOnlyNameTypeAndActions) {
    Macro macro = macroNamed("Jump", 0);
    // These three are set so that their absence from the document means something; left unset,
    // they might be missing anyway.
    macro.cycle = 5;
    macro.active = true;
    macro.isFireKey = false;
    const MacroFile file = exportMacro(macro);
    EXPECT_EQ(file.fileName, "macro_Jump.json");
    // Compared as raw text because the two-space indent and the order name, type, actions would be
    // lost once the JSON is parsed.
    EXPECT_TRUE(
        file.content.startsWith("{\n  \"name\": \"Jump\",\n  \"type\": 0,\n  \"actions\": ["));
    const ordered_json json = ordered_json::parse(file.content.toStdString());
    ASSERT_EQ(json.size(), 3u);
    EXPECT_EQ(json["actions"], macroToJson(macro)["actions"]);
}

TEST(MacroFileContent, AnExportOfAllSkipsTheRapidFireMacroAndListsEachEntry) {
    // The rapid-fire macro sits in the middle to show that positions close up around it: the
    // unnamed macro is at index 3 in the list but is written as index 2 and macro_2.json.
    const MacroList macros{macroNamed("A/B"), fireKeyMacro(), macroNamed("A:B", 4), macroNamed("")};
    const auto file = exportAllMacros(macros, ExportTime);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->fileName, "macros_20250307_0905.zip");
    const auto zip = ZipReader::open(file->content);
    ASSERT_TRUE(zip);
    EXPECT_EQ(zip->names(),
              (QList<QString>{"A_B.json", "A_B (1).json", "macro_2.json", "manifest.json"}));
    // Three macros are exported, so entry 3 is the manifest, written after them.
    const auto manifest = parseUtf8Json(zip->read(3, 1 << 20).data);
    ASSERT_TRUE(manifest);
    EXPECT_EQ(*manifest, ordered_json::parse(R"([
        {"index":0,"name":"A/B","file":"A_B.json"},
        {"index":1,"name":"A:B","file":"A_B (1).json"},
        {"index":2,"name":"","file":"macro_2.json"}])"));
    // Entry 1 comes from macros[2], again because the rapid-fire macro at index 1 was passed over.
    EXPECT_EQ(zip->read(1, 1 << 20).data, macroDocument(macros[2]));

    // The selection is untidy on purpose: 3 appears twice, 1 is the rapid-fire macro and 8 is past
    // the end. What remains is 0 and 3 in list order, not in the order given. Unlike an export of
    // all, a selection records the original index, so the unnamed macro becomes macro_3.json.
    const auto selected = exportSelectedMacros(macros, {3, 1, 0, 3, 8}, ExportTime);
    ASSERT_TRUE(selected);
    EXPECT_EQ(selected->fileName, "macros_selected_20250307_0905.zip");
    const auto selectedZip = ZipReader::open(selected->content);
    ASSERT_TRUE(selectedZip);
    // Two macros were written, which puts the manifest at entry 2.
    EXPECT_EQ(*parseUtf8Json(selectedZip->read(2, 1 << 20).data), ordered_json::parse(R"([
        {"originalIndex":0,"name":"A/B","file":"A_B.json"},
        {"originalIndex":3,"name":"","file":"macro_3.json"}])"));
}

TEST_F(MacroFiles, AnExportedSetImportsBackWithFreeNames) {
    const MacroList exported{macroNamed("M", 4), macroNamed("Dash", 3), macroNamed("  ")};
    const auto file = exportAllMacros(exported, ExportTime);
    ASSERT_TRUE(file);
    // The upper-case extension must be recognised as a zip.
    const MacroImportOutcome outcome = importMacroFile(store, file->content, "MACROS.ZIP");
    ASSERT_EQ(outcome.status, Status::Imported);
    EXPECT_EQ(outcome.importedCount, 3);
    EXPECT_FALSE(outcome.limitReached);
    // "M" is already in the store, so the imported one becomes "M (1)". A name of blanks trims to
    // nothing and becomes "macro".
    EXPECT_EQ(namesOf(store.macroList()),
              (QStringList{"M", "Rapid-Fire Key", "M (1)", "Dash", "macro"}));
    const MacroList imported = store.macroList();
    // Index 3 is the second imported macro, after the two the fixture put there.
    const Macro &dash = imported[3];
    EXPECT_EQ(dash.type, 3);
    EXPECT_EQ(dash.actions, exported[1].actions);
    EXPECT_EQ(dash.active, false);
}

TEST_F(MacroFiles, AnArchiveOffersItsManifestFilesFirstThenTheRestInArchiveOrder) {
    // The manifest's order differs from the archive's, and its second line points to a file that
    // is not there. That line is skipped without failing the import.
    const QByteArray manifest = document(ordered_json::parse(R"([
        {"index":0,"name":"b","file":"b.json"},
        {"index":1,"name":"gone","file":"missing.json"},
        {"index":2,"name":"a","file":"a.json"}])"));
    // Tracing the entries with the manifest: b and a come first as listed, then c.JSON, whose
    // extension matches in any case. notes.txt is ignored though its content is a valid record,
    // the folder is skipped, and broken.json is dropped without spoiling the others.
    const QList<std::pair<QString, QByteArray>> entries{
        {"a.json", document(record("a"))},
        {"notes.txt", document(record("not json by name"))},
        {"folder/", {}},
        {"broken.json", "{\"name\":"},
        {"c.JSON", document(record("c"))},
        {"b.json", document(record("b"))},
    };
    auto withManifest = entries;
    withManifest.append({"manifest.json", manifest});
    // An empty list is passed as the existing macros, so no name is changed and the result shows
    // the order alone.
    EXPECT_EQ(namesOf(readMacroImport({}, zipOf(withManifest), "set.zip").macros),
              (QStringList{"b", "a", "c"}));
    EXPECT_EQ(namesOf(readMacroImport({}, zipOf(entries), "set.zip").macros),
              (QStringList{"a", "c", "b"}));

    // A manifest that does not parse, or holds a macro, is still never imported itself.
    auto oddManifest = entries;
    // This one holds a macro object instead of an array of lines, so it gives no order and the
    // archive order applies.
    oddManifest.prepend({"manifest.json", document(record("manifest"))});
    EXPECT_EQ(namesOf(readMacroImport({}, zipOf(oddManifest), "set.zip").macros),
              (QStringList{"a", "c", "b"}));
}

TEST_F(MacroFiles, AJsonImportStopsAtTheLimitAndMakesNamesFree) {
    ordered_json forty = ordered_json::array();
    // Three records share the name already in the store, to show that each new name also counts
    // the ones given out earlier in the same file.
    for (int i = 0; i < 40; ++i)
        forty.push_back(record(i < 3 ? "M" : QStringLiteral("macro %1").arg(i)));
    const MacroImportOutcome outcome = importMacroFile(store, document(forty), "many.Json");
    ASSERT_EQ(outcome.status, Status::Imported);
    EXPECT_EQ(outcome.importedCount, 30); // "M" was already there
    EXPECT_TRUE(outcome.limitReached);
    const MacroList macros = store.macroList();
    ASSERT_EQ(macros.size(), 32); // 31 user macros and the rapid-fire macro
    // Starts at 2 to pass the two macros that were there before.
    EXPECT_EQ(namesOf(macros.mid(2, 3)), (QStringList{"M (1)", "M (2)", "M (3)"}));

    // A full list takes nothing more: no macro imported is a failure.
    const MacroImportOutcome full = importMacroFile(store, document(record("one more")), "x.json");
    EXPECT_EQ(full.status, Status::ParsingFailure);
    EXPECT_TRUE(full.limitReached);
    EXPECT_EQ(store.macroList(), macros);
}

TEST_F(MacroFiles, WhatWouldNotFitTheMacroMemoryIsRefusedWholeBeforeItGrows) {
    // Builds `count` moves with the same text and a delay of 10, with the ids m0, m1 and so on.
    const auto moves = [](int count, const char *text) {
        QList<MacroAction> actions;
        for (int i = 0; i < count; ++i)
            actions.append(moveAction(QStringLiteral("m%1").arg(i), text, 10));
        return actions;
    };
    // 248 steps and the 247 pauses between them: 495 events, all the macro memory holds.
    const QList<MacroAction> filling = moves(1, "{x:3720,y:0}");
    // 600 actions are more than 495, yet they make just 300 events. The case fails if the limit is
    // applied to actions instead of events.
    QList<MacroAction> pausedKeys; // each pause joins the key event before it
    for (int i = 0; i < 300; ++i) {
        pausedKeys.append(keyAction(QStringLiteral("k%1").arg(i), "KeyA", "keydown"));
        MacroAction pause;
        pause.type = MacroAction::Pause;
        pause.delay = 5;
        pausedKeys.append(pause);
    }
    struct Case {
        const char *what;
        QList<MacroAction> actions;
        qsizetype importedActions; // 0: the file is refused
        const char *logged;        // with a refusal
    };
    // The two log texts tell the two refusals apart. The filling move is within the 495 events
    // allowed to one macro, but the other macros need room too, so the total in bytes is exceeded.
    // One more key makes 496 events, which is too many for the macro by itself. Three moves of
    // 15360 / 15 = 1,024 steps each are far beyond it.
    const QList<Case> cases{
        {"600 actions making 300 events", pausedKeys, 600, ""},
        {"a move that fills the memory alone, beside the others", filling, 0,
         "bytes of macro memory"},
        {"one key more than the memory holds", filling + QList{keyAction("k", "KeyA", "keyup")}, 0,
         "495 events"},
        {"three of the longest moves", moves(3, "{x:15360,y:-15360}"), 0, "495 events"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A case that imports leaves two more macros behind, so every case starts from the same
        // list again.
        store.setMacroList({macroNamed("M"), fireKeyMacro()});
        // The stored text is kept as well as the list, because a refusal must not have written
        // anything either.
        const QString storedBefore =
            localStore.value(MacroStore::storageKey(store.deviceId())).value();
        Macro big = macroNamed("big");
        big.actions = c.actions;
        // The small macro first: a refusal takes back everything of the file.
        const QByteArray file = document(ordered_json::array({record("small"), macroToJson(big)}));

        // Must exist before the import so that the refusal's lines reach it.
        MacrosLog log;
        const MacroImportOutcome outcome = importMacroFile(store, file, "big.json");
        if (c.importedActions > 0) {
            ASSERT_EQ(outcome.status, Status::Imported);
            // Two macros from the start, then "small" and "big", which puts the big one at index
            // 3.
            ASSERT_EQ(store.macroList().size(), 4);
            EXPECT_EQ(store.macroList()[3].actions.size(), c.importedActions);
            // The checks below describe a refusal and do not apply to this case.
            continue;
        }
        EXPECT_EQ(outcome.status, Status::DoesNotFit);
        EXPECT_EQ(store.macroList(), (MacroList{macroNamed("M"), fireKeyMacro()}));
        EXPECT_EQ(localStore.value(MacroStore::storageKey(store.deviceId())), storedBefore);
        // Exactly one line may contain the text: the reason is logged, and logged once.
        EXPECT_EQ(log.lines().filter(QString::fromUtf8(c.logged)).size(), 1)
            << log.lines().join(u'\n').toStdString();
    }
}

TEST(MacroImportRecords, StopCuttingMovesOnceAMacroOutgrowsTheMacroMemory) {
    // 1,000 of the longest moves would become over two million actions.
    ordered_json record = macroToJson(macroNamed("huge"));
    // One such move is cut into 1,024 steps with 1,023 pauses between them, 2,047 actions in all.
    for (int i = 0; i < 1000; ++i)
        record["actions"].push_back(macroActionToJson(moveAction("m", "{x:15360,y:0}", 10)));
    int idsMade = 0;
    // The id callback doubles as a measure of work: new actions take their ids from it, so the
    // count shows how far the cutting went without timing anything. The ids themselves are not
    // compared, so an empty one will do.
    const MacroImportResult result = importMacroRecords({}, {record}, [&] {
        ++idsMade;
        return QString();
    });
    EXPECT_TRUE(result.exceedsMemory);
    EXPECT_EQ(result.importedCount, 0);
    EXPECT_TRUE(result.macros.isEmpty());
    // The cutting stopped within a move of the limit.
    EXPECT_LT(idsMade, 3000);
}

TEST(MacroImportRecords, TakeOnlyValidRecordsAndCutTheirMoves) {
    // These members are valid JSON but are not taken over from a file: the results below have no
    // cycle, no rapid-fire flag and are inactive.
    ordered_json withExtras = record("  Spaced  ", 0);
    withExtras["cycle"] = 9;
    withExtras["isFireKey"] = true;
    withExtras["active"] = true;
    withExtras["actions"].push_back(macroActionToJson(moveAction("mv", "{x:20,y:0}", 30)));

    // The first six each break one rule: the name is a number, the type is text, the actions are
    // an object, an action is a number, a move is out of range, and the record is an array. The
    // last two are valid, the second of them with an empty name.
    const std::vector<ordered_json> records{
        ordered_json::parse(R"({"name":7,"type":2,"actions":[]})"),
        ordered_json::parse(R"({"name":"t","type":"2","actions":[]})"),
        ordered_json::parse(R"({"name":"t","type":2,"actions":{}})"),
        ordered_json::parse(R"({"name":"t","type":2,"actions":[42]})"),
        ordered_json::parse(
            R"({"name":"t","type":2,"actions":[{"type":6,"webCode":"{x:99999,y:0}"}]})"),
        ordered_json::parse(R"([{"name":"nested","type":2,"actions":[]}])"),
        withExtras,
        ordered_json::parse(R"({"name":"","type":3,"actions":[]})"),
    };
    int counter = 0;
    const MacroImportResult result =
        importMacroRecords({}, records, [&] { return QStringLiteral("id%1").arg(++counter); });
    ASSERT_EQ(result.importedCount, 2);
    const Macro &spaced = result.macros[0];
    EXPECT_EQ(spaced.name, "Spaced");
    EXPECT_EQ(spaced.cycle, std::nullopt);
    EXPECT_EQ(spaced.isFireKey, std::nullopt);
    EXPECT_EQ(spaced.active, false);
    ASSERT_EQ(spaced.actions.size(), 5); // two keys, then step, pause, step
    // Trimming applies to the macro's name alone; the ids of its existing actions keep the blanks
    // they were made with.
    EXPECT_EQ(spaced.actions[0].id, QVariant(QStringLiteral("  Spaced  -down")));
    // A move of 20 is cut into 15 and the remaining 5.
    EXPECT_EQ(spaced.actions[2].webCode, QVariant(QStringLiteral("{x:15,y:0}")));
    EXPECT_EQ(spaced.actions[4].webCode, QVariant(QStringLiteral("{x:5,y:0}")));
    EXPECT_EQ(spaced.actions[4].delay, 20);
    EXPECT_EQ(result.macros[1].name, "macro");
}

TEST_F(MacroFiles, BadFilesAreRefusedForWhatTheyAreAndChangeNothing) {
    const QByteArray goodZip = zipOf({{"a.json", document(record("a"))}});
    // A complete, valid record whose padding is 2 MiB of blanks. It compresses to very little, so
    // the size of the archive gives no hint of it.
    QByteArray bomb = QByteArray("{\"name\":\"bomb\",\"type\":2,\"actions\":[],\"pad\":\"") +
                      QByteArray(2 * 1024 * 1024, ' ') + QByteArray("\"}");
    QByteArray crcBroken = goodZip;
    // A local header is 30 bytes and the name a.json adds 6, so without an extra field the data
    // starts at byte 36.
    crcBroken[40] = static_cast<char>(crcBroken[40] ^ 0x01); // inside the compressed data
    const QByteArray deep = deeplyNested(200000);
    QList<std::pair<QString, QByteArray>> tooMany;
    // Each entry is small and valid, which leaves their number as the one reason to refuse the
    // archive.
    for (int i = 0; i < 257; ++i)
        tooMany.append({QStringLiteral("%1.json").arg(i), document(record("x"))});

    constexpr Status Unparsed = Status::ParsingFailure;
    constexpr Status TooLarge = Status::TooLarge;
    struct Case {
        const char *what;
        QByteArray bytes;
        QString fileName;
        Status status;
    };
    // Sizes are tested from both sides: a small entry claiming 0xF0000000 bytes is refused for its
    // claim, and one claiming 100 is refused for what it really unpacks to. The UTF-16 text has 34
    // characters, hence 68 bytes. Blanks before JSON are legal, so the 16 MiB case fails on size
    // alone. A too deeply nested entry refuses the whole archive, even beside a good one, whereas
    // a merely broken entry is skipped.
    const QList<Case> cases{
        {"empty file", {}, "a.json", Unparsed},
        {"truncated zip", goodZip.left(goodZip.size() / 2), "a.zip", Unparsed},
        {"json named .zip", document(record("a")), "a.zip", Unparsed},
        {"entry claiming 4 GB", withClaimedSize(goodZip, 0xF0000000u), "a.zip", TooLarge},
        {"entry claiming less than it holds", withClaimedSize(zipOf({{"b.json", bomb}}), 100),
         "a.zip", TooLarge},
        {"2 MiB entry that compresses well", zipOf({{"b.json", bomb}}), "a.zip", TooLarge},
        {"entry failing its check", crcBroken, "a.zip", Unparsed},
        {"257 entries", zipOf(tooMany), "a.zip", TooLarge},
        {"wrong shape: object", document(ordered_json::parse(R"({"macros":[]})")), "a.json",
         Unparsed},
        {"wrong shape: numbers", "[1, 2, 3]", "a.json", Unparsed},
        {"not UTF-8", "{\"name\":\"caf\xe9\",\"type\":2,\"actions\":[]}", "a.json", Unparsed},
        {"UTF-16",
         QByteArray::fromRawData(
             reinterpret_cast<const char *>(u"{\"name\":\"a\",\"type\":2,\"actions\":[]}"), 68),
         "a.json", Unparsed},
        {"over 16 MiB", QByteArray(16 * 1024 * 1024 + 1, ' ') + document(record("a")), "a.json",
         TooLarge},
        {"nested 200,000 levels deep", deep, "a.json", Unparsed},
        {"an entry nested 200,000 levels deep beside a good one",
         zipOf({{"a.json", document(record("a"))}, {"deep.json", deep}}), "a.zip", Unparsed},
        {"a manifest nested 200,000 levels deep",
         zipOf({{"manifest.json", deep}, {"a.json", document(record("a"))}}), "a.zip", Unparsed},
    };
    // Taken once for all cases: none of them may change anything, so a change made by one case
    // also shows in those after it.
    const MacroList before = store.macroList();
    const QString storedBefore = localStore.value(MacroStore::storageKey(store.deviceId())).value();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const MacroImportOutcome outcome = importMacroFile(store, c.bytes, c.fileName);
        EXPECT_EQ(outcome.status, c.status);
        EXPECT_EQ(store.macroList(), before);
        EXPECT_EQ(localStore.value(MacroStore::storageKey(store.deviceId())), storedBefore);
    }
    // The well-formed file behind the broken ones does import.
    EXPECT_EQ(readMacroImport(before, goodZip, "a.zip").status, Status::Imported);
    // The same good bytes under another extension are turned away, so the file name decides what
    // is tried.
    EXPECT_EQ(readMacroImport(before, goodZip, "a.txt").status, Status::NotAMacroFile);
}
