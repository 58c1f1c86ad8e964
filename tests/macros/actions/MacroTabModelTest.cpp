/*
 * Exercises the model behind a tab that lists macros, against a virtual mouse. Each test builds a
 * Tab over a starting list, calls the model and reads the result from its rows, its notices, the
 * stored list or the mouse. Two orders are at play: the rows can be filtered and reordered, while
 * selections, deletes and bindings go by a macro's position in the stored list. The rapid-fire
 * macro takes up a position there but gets no row, so row and position numbers can differ.
 */
#include "macros/MacroContextFixture.h"

#include "macros/MacroFileLimits.h"
#include "macros/MacroFileReader.h"
#include "macros/MacroRules.h"
#include "macros/MacroStore.h"
#include "macros/ZipArchive.h"
#include "macros/actions/MacroTabModel.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace t3orb;
using namespace t3orb::test;
using namespace t3orb::testing;

namespace {

// A fixed time makes the names of exported archives predictable: 7 March 2025, 09:05 gives
// 20250307_0905.
const QDateTime ExportTime(QDate(2025, 3, 7), QTime(9, 5));

// The tab's model over a connected mouse, with the notices it gave.
struct Tab : MacroContext {
    std::unique_ptr<MacroTabModel> model;
    QList<Notice> notices;

    // The base class takes the macros before the model is built on its context. The connection
    // captures this, so a Tab must stay where it was constructed for as long as the model lives.
    explicit Tab(const MacroList &macros = {}) : MacroContext(macros) {
        model = std::make_unique<MacroTabModel>(c(), [] { return ExportTime; });
        QObject::connect(model.get(), &MacroTabModel::notice,
                         [this](const Notice &n) { notices.append(n); });
    }

    // Gives the visible names in row order. A star follows the name of a selected row, so an
    // expected list without stars also checks that nothing is selected.
    QStringList shown() const {
        QStringList names;
        for (const MacroTabModel::Row &row : model->rows())
            names << row.name + (row.selected ? QStringLiteral("*") : QString());
        return names;
    }
};

// Inserts the rapid-fire macro at the given position of the final list, from 0 to names.size().
// With three names and 1, the names end up at positions 0, 2 and 3.
MacroList withFireKey(const QStringList &names, int fireKeyAt) {
    MacroList macros = namedMacros(names);
    macros.insert(fireKeyAt, fireKeyMacro());
    return macros;
}

} // namespace

TEST(MacroTabModel, TheListHidesTheRapidFireMacroAndFollowsTheKeyword) {
    Tab f(withFireKey({"Jump", "dash", "Double jump"}, 1));
    EXPECT_EQ(f.shown(), (QStringList{"Jump", "dash", "Double jump"}));
    EXPECT_EQ(f.model->rows()[1].position, 2); // positions are the store's
    EXPECT_EQ(f.model->headerText(), "Created by Me (3/31)");

    // The keyword is trimmed and compared without regard to case, and may match anywhere in the
    // name, as in "Double jump".
    f.model->setKeyword(QStringLiteral("  JUMP "));
    EXPECT_EQ(f.shown(), (QStringList{"Jump", "Double jump"}));
    f.model->setKeyword({});
    EXPECT_EQ(f.shown().size(), 3);
}

TEST(MacroTabModel, ThirtyOneMacrosAndTheRapidFireMacroFillTheTab) {
    QStringList names;
    for (int i = 0; i < 31; ++i)
        names << QStringLiteral("m%1").arg(i);
    // The 31 names take positions 0 to 30 and the rapid-fire macro position 31, so the stored list
    // has 32 entries while the header stays at 31/31.
    Tab f(withFireKey(names, 31));
    EXPECT_EQ(f.model->headerText(), "Created by Me (31/31)");
    EXPECT_FALSE(f.model->canCreate());
    EXPECT_FALSE(f.model->canImport());
    EXPECT_TRUE(f.model->canExport());

    Tab empty;
    EXPECT_TRUE(empty.model->canCreate());
    EXPECT_FALSE(empty.model->canExport());
    EXPECT_FALSE(empty.model->exportAll());
}

TEST(MacroTabModel, SelectAllIsHalfCheckedWithSomeAndLeavingBatchModeClearsIt) {
    Tab f(withFireKey({"a", "b", "c"}, 0));
    EXPECT_EQ(f.model->batchSwitchText(), "Batch Operations");
    f.model->setBatchMode(true);
    EXPECT_EQ(f.model->batchSwitchText(), "Exit Batch Mode");
    EXPECT_EQ(f.model->selectAllState(), Qt::Unchecked);

    f.model->clickRow(2); // a click in batch mode selects, it does not bind
    EXPECT_EQ(f.model->selectAllState(), Qt::PartiallyChecked);
    EXPECT_EQ(f.model->deleteSelectedText(), "Delete (1)");
    EXPECT_EQ(f.c().macro().macroList()[2].active, std::nullopt);

    // From a partial selection the toggle first completes it; only from a full one does it clear
    // everything.
    f.model->toggleSelectAll();
    EXPECT_EQ(f.model->selectAllState(), Qt::Checked);
    EXPECT_EQ(f.model->selection(), (QList<int>{1, 2, 3})); // never the rapid-fire macro
    EXPECT_EQ(f.model->exportSelectedText(), "Export Selected (3)");
    f.model->toggleSelectAll();
    EXPECT_EQ(f.model->selectAllState(), Qt::Unchecked);

    f.model->toggleSelected(3);
    f.model->setBatchMode(false);
    f.model->setBatchMode(true);
    EXPECT_TRUE(f.model->selection().isEmpty());
}

TEST(MacroTabModel, ReorderingMovesOnlyTheRowsAndDeletingKeepsTheOrder) {
    Tab f(namedMacros({"a", "b", "c", "d"}));
    f.bind(3, 3, 2, "d");
    EXPECT_TRUE(f.model->moveInDisplay(3, 0));
    EXPECT_EQ(f.shown(), (QStringList{"d", "a", "b", "c"}));
    EXPECT_EQ(f.names(), (QStringList{"a", "b", "c", "d"}));
    // The button refers to d by its stored position, so moving the row leaves code1 at 3.
    EXPECT_EQ(f.c().mouseKeys()[3].code1, 3);

    // The argument is a stored position: row 1 now shows a, but position 1 is b, and b is what
    // goes.
    EXPECT_TRUE(run(f.model->deleteOne(1)));
    EXPECT_EQ(f.shown(), (QStringList{"d", "a", "c"}));
    // Row 0 is still d, whose position fell from 3 to 2 when b was removed before it.
    EXPECT_EQ(f.model->rows()[0].position, 2);
    EXPECT_EQ(f.notices.last(),
              (Notice{Notice::Kind::Success, "Deleted successfully", 2000, "Tip"}));
    // A new macro comes last.
    f.c().macro().setMacroList([](MacroList macros) {
        macros.append(macroNamed("e"));
        return macros;
    });
    EXPECT_EQ(f.shown(), (QStringList{"d", "a", "c", "e"}));
}

TEST(MacroTabModel, DeleteQuestionsAndABatchDeleteWithTheBindingUpkeep) {
    Tab f(namedMacros({"a", "b", "c"}));
    f.bind(4, 2, 2, "c");
    EXPECT_EQ(f.model->deleteQuestion(1),
              "Are you sure you want to deleteb? This cannot be undone. Please proceed with "
              "caution");
    f.model->setBatchMode(true);
    f.model->toggleSelected(0);
    f.model->toggleSelected(1);
    EXPECT_EQ(f.model->deleteSelectedTitle(), "Delete Profile File");
    EXPECT_TRUE(f.model->deleteSelectedQuestion().startsWith("Delete the selected 2 macros?"));

    EXPECT_TRUE(run(f.model->deleteSelected()));
    EXPECT_EQ(f.shown(), QStringList{"c"});
    // Deleting positions 0 and 1 moves c from 2 to 0, and the button's entry on the mouse is
    // rewritten to follow it; otherwise it would point past the end of the list.
    EXPECT_EQ(f.mouseButton(4), (QList<int>{0x70, 0, 0, 2}));
    EXPECT_EQ(f.model->selectAllState(), Qt::Unchecked);
    // Nothing selected: the question only closes.
    f.notices.clear();
    EXPECT_FALSE(run(f.model->deleteSelected()));
    EXPECT_TRUE(f.notices.isEmpty());
}

TEST(MacroTabModel, AClickBindsTheMacroButTheLeftButtonOnlyGetsANotice) {
    Tab f(namedMacros({"a", "b"}));
    f.c().setSelKeyIndex(0);
    // Outside batch mode a click starts a bind, and no result is taken from it here, so the test
    // waits for the notice instead.
    f.model->clickRow(1);
    spinUntil([&] { return !f.notices.isEmpty(); });
    EXPECT_EQ(f.notices, (QList<Notice>{{Notice::Kind::Warning,
                                         "The left button cannot be modified", 3000, "Tip"}}));
    EXPECT_FALSE(f.model->rows()[1].active);

    f.c().setSelKeyIndex(4);
    EXPECT_EQ(run(f.model->bind(1)), MacroBindResult::Bound);
    EXPECT_TRUE(f.model->rows()[1].active);
    EXPECT_EQ(f.mouseButton(4), (QList<int>{0x70, 1, 1, 2}));
    EXPECT_EQ(f.notices.size(), 1); // a bind says nothing
}

TEST(MacroTabModel, DragPayloadsCarryTheAssignmentAndTheReorderSource) {
    MacroList macros = withFireKey({"a", "Dash"}, 0);
    macros[2].type = 3;
    Tab f(macros);
    // Both sides are parsed so that key order and spacing do not matter. The type 112 is 0x70, the
    // value a button bound to a macro carries.
    EXPECT_EQ(
        nlohmann::json::parse(f.model->dragPayload(2).toStdString()),
        nlohmann::json::parse(R"({"type":112,"keyName":"Dash","code1":2,"code2":0,"code3":3})"));
    EXPECT_EQ(MacroTabModel::reorderSource(f.model->reorderPayload(2)), 2);
    // A position given as text instead of a number is refused, not converted.
    EXPECT_EQ(MacroTabModel::reorderSource("{\"fromIndex\":\"2\"}"), std::nullopt);
    EXPECT_TRUE(f.model->dragPayload(0).isEmpty()); // the rapid-fire macro is no row
}

TEST(MacroTabModel, ExportsNameTheirFilesAndAnArchiveImportsBackInItsOrder) {
    Tab f(withFireKey({"A/B", "A:B", "50%"}, 1));
    EXPECT_EQ(f.model->exportOne(0)->fileName, "macro_A_B.json");
    EXPECT_EQ(f.model->exportOne(3)->fileName, "macro_50_.json");
    const auto all = f.model->exportAll();
    ASSERT_TRUE(all);
    EXPECT_EQ(all->fileName, "macros_20250307_0905.zip");
    // A/B and A:B both turn into A_B, so the second entry gets " (1)"; the manifest comes after
    // the macros.
    EXPECT_EQ(ZipReader::open(all->content)->names(),
              (QList<QString>{"A_B.json", "A_B (1).json", "50%.json", "manifest.json"}));

    f.model->setBatchMode(true);
    // Selected in the order 3, 2, so that the import below can show that the archive follows
    // positions, not clicks.
    f.model->toggleSelected(3);
    f.model->toggleSelected(2);
    const auto selected = f.model->exportSelected();
    ASSERT_TRUE(selected);
    EXPECT_EQ(selected->fileName, "macros_selected_20250307_0905.zip");

    // The selected set comes back in position order, with free names and without its manifest.
    f.model->setBatchMode(false);
    run(f.model->importBytes(selected->content, QStringLiteral("Set.ZIP")));
    // The imported macro is called A:B again, not A_B, so its name does not come from the entry's
    // file name. Both names are still taken in the list, which is why each gets a number.
    EXPECT_EQ(f.shown(), (QStringList{"A/B", "A:B", "50%", "A:B (1)", "50% (1)"}));
    EXPECT_EQ(f.notices.last(),
              (Notice{Notice::Kind::Success, "Imported successfully x2", 2000, "Tip"}));
}

TEST(MacroTabModel, ImportNoticesForOneMacroTheLimitAndAFileThatFails) {
    QStringList names;
    for (int i = 0; i < 30; ++i)
        names << QStringLiteral("m%1").arg(i);
    Tab f(namedMacros(names));
    const QByteArray two =
        R"([{"name":"x","type":2,"actions":[]},{"name":"y","type":2,"actions":[]}])";
    // Thirty macros leave one free slot: x takes it as the 31st and y is left out, which turns the
    // success into a warning.
    run(f.model->importBytes(two, QStringLiteral("two.json")));
    EXPECT_EQ(
        f.notices.last(),
        (Notice{Notice::Kind::Warning,
                "Imported successfully x1，Maximum number of profiles reached", 2500, "Tip"}));
    EXPECT_EQ(f.model->userMacroCount(), 31);
    EXPECT_EQ(f.mouse->macroEvents(30).size(), 0); // x has no events but holds slot 30

    Tab g;
    // A document may be a single macro object as well as an array, and the notice for one macro
    // carries no count.
    run(g.model->importBytes(R"({"name":"x","type":2,"actions":[]})", QStringLiteral("x.json")));
    EXPECT_EQ(g.notices.last().text, "Imported successfully");
    run(g.model->importBytes("not json", QStringLiteral("x.json")));
    EXPECT_EQ(g.notices.last(),
              (Notice{Notice::Kind::Error, "Failed to parse profile file", 2000, "Tip"}));
    const qsizetype count = g.notices.size();
    // A .txt name is passed over without a notice, so the count is compared; the last notice would
    // still be the parse error.
    run(g.model->importBytes("[]", QStringLiteral("x.txt")));
    EXPECT_EQ(g.notices.size(), count);
}

TEST(MacroTabModel, TheMemoryMeterCountsTheWholeTableAndWhatEachMacroAdds) {
    Tab f(withFireKey({"a"}, 1));
    const MacroMemoryUse use = f.model->memoryUse();
    EXPECT_EQ(use.capacityBytes, 2048);
    EXPECT_EQ(use.macros, 2); // the rapid-fire macro takes memory too
    EXPECT_EQ(f.model->memoryText(),
              QStringLiteral("Macro memory: %1 / 2048 bytes").arg(use.usedBytes));
    EXPECT_EQ(f.model->memoryAddsText(0),
              QStringLiteral("Takes %1 bytes of macro memory").arg(f.model->rows()[0].memoryBytes));
    // Keeps the check above from passing on a macro that is reported to take no memory.
    EXPECT_GT(f.model->rows()[0].memoryBytes, 0);
}

// One file of two long macros, and the same two as an archive: each fits the macro memory on its
// own, not together. The import takes neither, says why, and the mouse hears nothing of it.
TEST(MacroTabModel, AnImportThatWouldOutgrowTheMacroMemoryIsRefusedWhole) {
    nlohmann::ordered_json presses = nlohmann::ordered_json::array();
    for (int i = 0; i < 300; ++i)
        presses.push_back({{"id", std::to_string(i)},
                           {"type", 1},
                           {"webCode", "KeyA"},
                           {"action", i % 2 ? "keyup" : "keydown"}});
    const nlohmann::ordered_json longMacro{{"name", "long"}, {"type", 0}, {"actions", presses}};
    nlohmann::ordered_json longer = longMacro;
    longer["name"] = "longer";
    const auto text = [](const nlohmann::ordered_json &json) {
        return QByteArray::fromStdString(json.dump());
    };
    const struct {
        const char *what;
        QByteArray bytes;
        QString fileName;
    } cases[] = {
        {"one document", text(nlohmann::ordered_json::array({longMacro, longer})), "two.json"},
        {"an archive",
         writeZip({{"long.json", text(longMacro)}, {"longer.json", text(longer)}}).value(),
         "two.zip"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Tab f(namedMacros({"a"}));
        const MacroList before = f.c().macro().macroList();
        run(f.model->importBytes(c.bytes, c.fileName));

        EXPECT_EQ(f.c().macro().macroList(), before);
        EXPECT_TRUE(f.model->memoryUse().fits);
        ASSERT_EQ(f.notices.size(), 1);
        EXPECT_EQ(f.notices[0].kind, Notice::Kind::Error);
        EXPECT_TRUE(f.notices[0].text.startsWith(
            "These macros do not fit in the mouse's macro memory. Shorten or delete a macro. "
            "(Macro memory: "))
            << f.notices[0].text.toStdString();
        // Leaves time for a delayed write, so that an empty frame list means more than that
        // nothing has been sent yet.
        spin(500);
        EXPECT_TRUE(f.mouse->frames().isEmpty());

        // One of them goes in.
        run(f.model->importBytes(text(longMacro), QStringLiteral("long.json")));
        EXPECT_EQ(f.names(), (QStringList{"a", "long"}));
        EXPECT_EQ(f.notices.last().kind, Notice::Kind::Success);
    }
}

// A file past the bounds of a macro file says so, rather than that it could not be parsed.
TEST(MacroTabModel, AFileTooLargeForAMacroFileSaysSo) {
    Tab f;
    // One byte over 16 MiB, all of it spaces: the size has to be judged before the content, or the
    // notice would speak of a parse failure.
    run(f.model->importBytes(QByteArray(16 * 1024 * 1024 + 1, ' '), QStringLiteral("big.json")));
    // The same from a file, which is refused before it is read.
    QTemporaryDir folder;
    QFile big(folder.filePath(QStringLiteral("big.zip")));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    ASSERT_TRUE(big.resize(macrofile::MaxFileBytes + 1)); // sparse: nothing is written
    big.close();
    run(f.model->importFile(big.fileName()));
    ASSERT_EQ(f.notices.size(), 2);
    for (const Notice &notice : f.notices)
        EXPECT_EQ(notice, (Notice{Notice::Kind::Error, "This file is too large to be a macro file.",
                                  3000, "Tip"}));
    EXPECT_TRUE(f.c().macro().macroList().isEmpty());
}
