/*
 * Checks the rules that turn typed text into values a macro can hold, and back into text for the
 * dialog. Stored move text becomes dialog fields, the fields are filtered while typing, and the
 * result is turned back into move text and a delay. Number cells and macro names are tested with
 * the same stateless calls, so each expectation stands alone and no order between them matters.
 */
#include "macros/MacroEditRules.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace t3orb;

TEST(MacroEditRules, TheMoveDialogOpensOnClampedAmountsAndDirections) {
    const struct {
        std::optional<QString> text;
        std::optional<qint64> delay;
        MoveFields expected;
    } cases[] = {
        {"{x:-20,y:3}", 25, {15, true, 3, false, "25"}},
        {"{x:4,y:-15}", std::nullopt, {4, false, 15, true, "10"}},
        {"x:4,y:4", 0, {1, false, 1, false, "1"}}, // the brace is required
        {std::nullopt, 99999, {1, false, 1, false, "16000"}},
        {"{x:-0,y:0}", 10, {0, false, 0, false, "10"}},
    };
    // The five fields are amount and minus flag for x, the same pair for y, then the delay text.
    // -20 is cut to 15 with the flag set, a missing delay becomes 10, and 0 and 99999 are pulled
    // to 1 and 16000.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.value_or("none").toStdString());
        EXPECT_EQ(moveFieldsOf(c.text, c.delay), c.expected);
    }
}

TEST(MacroEditRules, TheMoveDialogKeepsDigitsWithinRangeAndBuildsTheMoveText) {
    EXPECT_EQ(amountFieldText("1a2"), "12");
    EXPECT_EQ(amountFieldText("99"), "15");
    EXPECT_EQ(amountFieldText("-"), "");
    EXPECT_EQ(delayFieldText("0"), "1");
    // Nineteen nines exceed the range of a signed 64-bit integer, so overflow has to end at the
    // upper bound and not count as unreadable input.
    EXPECT_EQ(delayFieldText("9999999999999999999"), "16000");
    EXPECT_EQ(delayFieldText("x"), "");

    EXPECT_EQ(moveTextOf({15, true, 3, false, "25"}), "{x:-15,y:3}");
    // A zero amount drops its minus flag, so the text says 0 and not -0.
    EXPECT_EQ(moveTextOf({0, true, 7, true, ""}), "{x:0,y:-7}");
    EXPECT_EQ(moveDelayOf({1, false, 1, false, ""}), 10);
    EXPECT_EQ(moveDelayOf({1, false, 1, false, "250"}), 250);
}

TEST(MacroEditRules, TypedNumbersOfTheHeaderAndPauseCells) {
    const struct {
        const char *typed;
        int repeat;
        qint64 standard;
        qint64 pause;
    } cases[] = {
        {"", 1, 50, 50},        {"abc", 1, 50, 50},           {"0", 1, 1, 50}, {"7", 7, 7, 7},
        {"300", 255, 300, 300}, {"99999", 255, 16000, 16000}, {"-5", 1, 1, 1}, {"12ms", 12, 12, 12},
    };
    // Zero and negative input part ways in a pause cell: "0" falls back to 50 while "-5" is raised
    // to 1. The header's standard delay gives 1 for both.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(repeatCountOf(c.typed), c.repeat);
        EXPECT_EQ(standardDelayOf(c.typed), c.standard);
        EXPECT_EQ(committedPauseOf(c.typed), c.pause);
    }
}

TEST(MacroEditRules, NamesAreTrimmedAndCheckedAgainstTheOtherMacros) {
    EXPECT_EQ(macroNameToSave("  Jump  "), "Jump");
    EXPECT_EQ(macroNameToSave("   "), UnnamedMacro);
    MacroList macros(2);
    macros[0].name = "Jump";
    macros[1].name = "Run";
    EXPECT_TRUE(macroNameTaken(macros, "Run"));
    // The last argument is the index left out of the comparison, so a macro can keep its own name.
    EXPECT_FALSE(macroNameTaken(macros, "Run", 1));
    EXPECT_TRUE(macroNameTaken(macros, "Jump", 1));
    EXPECT_FALSE(macroNameTaken(macros, "run"));
    EXPECT_EQ(offeredLoopModes(true), (QList<int>{2, 4, 3, 0}));
    EXPECT_EQ(offeredLoopModes(false), (QList<int>{2, 3, 0}));
}
