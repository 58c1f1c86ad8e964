/*
 * Checks the rules that reshape or classify macros: cutting a long mouse move into playable steps,
 * recognising the fire key macro, and holding a typed delay within bounds. For moves, the result
 * of splitMove goes through stepsOf, which reduces each action to its text and delay, and
 * expectSteps compares that with the expected list. The other two tests walk tables of cases, one
 * row for each rule or boundary.
 */
#include "macros/MacroRules.h"

#include "MacroSamples.h"

#include <gtest/gtest.h>

#include <limits>

using namespace t3orb;
using t3orb::testing::moveAction;

namespace {

struct Step {
    QString webCodeOrPause; // the move text, or "pause"
    qint64 delay;
};

QList<Step> stepsOf(const QList<MacroAction> &actions) {
    QList<Step> steps;
    for (const MacroAction &a : actions) {
        if (a.type == MacroAction::Pause) {
            // A pause is a plain gap in time, so it must carry no action text.
            EXPECT_EQ(a.action, QString());
            // A missing delay shows as -1, which no expected list contains, so it can't pass for a
            // real 0.
            steps.append({QStringLiteral("pause"), a.delay.value_or(-1)});
        } else {
            EXPECT_EQ(a.type, MacroAction::Move);
            EXPECT_EQ(a.action, QStringLiteral("move"));
            steps.append({a.webCode.toString(), a.delay.value_or(-1)});
        }
    }
    return steps;
}

void expectSteps(const QList<MacroAction> &actions, const QList<Step> &expected) {
    const QList<Step> steps = stepsOf(actions);
    // Stops before the loop could index past the shorter list. ASSERT leaves only this helper; the
    // calling test carries on.
    ASSERT_EQ(steps.size(), expected.size());
    for (qsizetype i = 0; i < steps.size(); ++i) {
        EXPECT_EQ(steps[i].webCodeOrPause, expected[i].webCodeOrPause) << "step " << i;
        EXPECT_EQ(steps[i].delay, expected[i].delay) << "step " << i;
    }
}

} // namespace

TEST(SplitMove, CutsALongMoveIntoStepsOfAtMostFifteenWithPausesBetween) {
    int counter = 0;
    // Captures the counter by reference, so numbering runs on across the later calls that share
    // this generator.
    const auto ids = [&] { return QStringLiteral("new-%1").arg(++counter); };
    // 31 is cut as 15 + 15 + 1. The first two steps take 10 ms each, and the last gets what
    // remains of the 100 ms: 100 - 2 * 10 = 80.
    const QList<MacroAction> down = splitMove(moveAction("m", "{x:0,y:31}", 100), ids);
    expectSteps(
        down,
        {{"{x:0,y:15}", 10}, {"pause", 10}, {"{x:0,y:15}", 10}, {"pause", 10}, {"{x:0,y:1}", 80}});
    // Every added action, the steps included, has an id of its own.
    QStringList seen;
    for (const MacroAction &a : down)
        seen.append(a.id.toString());
    // Five ids in list order: three steps and two pauses. The original "m" is not reused for any
    // of them.
    EXPECT_EQ(seen, (QStringList{"new-1", "new-2", "new-3", "new-4", "new-5"}));

    // Both axes are cut together: y is used up in the first step and stays 0 while x goes on as
    // 15, 15, 10. The 10 ms are already spent by then, so the last step gets 0.
    expectSteps(
        splitMove(moveAction("m", "x: 40, y: -5", 10), ids),
        {{"{x:15,y:-5}", 10}, {"pause", 10}, {"{x:15,y:0}", 10}, {"pause", 10}, {"{x:10,y:0}", 0}});
    // Without a delay the move counts as 10 ms; the last step gets what is left, never below 0.
    expectSteps(splitMove(moveAction("m", "{x:-16,y:0}", std::nullopt), ids),
                {{"{x:-15,y:0}", 10}, {"pause", 10}, {"{x:-1,y:0}", 0}});
}

TEST(SplitMove, KeepsAPlayableMoveAndOnlyWritesItsTextTheCanonicalWay) {
    const MacroAction fits = moveAction("keep-me", "  y : -4 ,x:3 ", 7);
    // A move that needs no cutting keeps its id and delay; only the text is normalised, with x
    // first and no spaces.
    const QList<MacroAction> result = splitMove(fits);
    ASSERT_EQ(result.size(), 1);
    EXPECT_EQ(result[0].id, QVariant(QStringLiteral("keep-me")));
    EXPECT_EQ(result[0].webCode, QVariant(QStringLiteral("{x:3,y:-4}")));
    EXPECT_EQ(result[0].delay, 7);

    // Without a y the text can't be read as a move, so the action must come back unchanged, text
    // included.
    const MacroAction garbled = moveAction("g", "{x:3}", 7);
    EXPECT_EQ(splitMove(garbled), QList<MacroAction>{garbled});
    // A move far beyond what the mouse's memory could play is not cut into millions of steps.
    const MacroAction huge = moveAction("h", "{x:2147483647,y:0}", 7);
    EXPECT_FALSE(isSplittableMove(huge));
    EXPECT_EQ(splitMove(huge), QList<MacroAction>{huge});
}

TEST(FireKeyMacro, IsKnownByItsMarkOrInOldListsByName) {
    struct Case {
        QString name;
        // Unset stands for an old list that has no mark, which differs from an explicit false.
        std::optional<bool> mark;
        bool fireKey;
    };
    // An explicit mark outranks the name in both directions. The name counts only when no mark is
    // set, and must then match exactly, case included.
    const QList<Case> cases{
        {"Fire key", std::nullopt, true},  {"火力键", std::nullopt, true},
        {"Fire key", false, false},        {"Mine", true, true},
        {"fire key", std::nullopt, false}, {"Rapid-Fire Key", std::nullopt, false},
    };
    for (const Case &c : cases) {
        Macro m;
        m.name = c.name;
        m.isFireKey = c.mark;
        EXPECT_EQ(isFireKeyMacro(m), c.fireKey) << c.name.toStdString();
        EXPECT_EQ(isFireKeyMacro(markFireKeyMacros({m}).front()), c.fireKey);
        // c.mark tests whether a mark is present, not its value: "Fire key" marked false keeps its
        // mark. Unmarked "fire key" must stay unmarked rather than gain a false.
        EXPECT_EQ(markFireKeyMacros({m}).front().isFireKey.has_value(), c.mark || c.fireKey);
    }
}

// Covers both ends of the range, their neighbours and the qint64 extremes, where any arithmetic on
// the input could overflow.
TEST(EditorDelay, IsHeldToOneTo16000Ms) {
    const struct {
        qint64 typed;
        qint64 kept;
    } cases[] = {
        {std::numeric_limits<qint64>::min(), 1},
        {-5, 1},
        {0, 1},
        {1, 1},
        {10, 10},
        {16000, 16000},
        {16001, 16000},
        {std::numeric_limits<qint64>::max(), 16000},
    };
    for (const auto &c : cases)
        EXPECT_EQ(clampEditorDelay(c.typed), c.kept) << c.typed;
}
