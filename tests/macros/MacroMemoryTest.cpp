/*
 * Compares the memory meter with the code that builds the image for the mouse. Each list goes
 * through both: the byte counts must be equal, and the meter's verdict must match whether the
 * builder throws. The lists lie on both sides of the limits for bytes and for the number of
 * macros.
 */
#include "macros/MacroMemory.h"

#include "MacroSamples.h"
#include "protocol/MacroImage.h"

#include <gtest/gtest.h>

using namespace t3orb;
using namespace t3orb::testing;

namespace {

// A macro of `presses` key presses and releases.
Macro typing(int presses) {
    // The sample macro comes with actions of its own, which would upset the event count if they
    // stayed.
    Macro m = macroNamed(QStringLiteral("typing"));
    m.actions.clear();
    for (int i = 0; i < presses; ++i) {
        m.actions.append(
            keyAction(QString::number(2 * i), QStringLiteral("KeyA"), QStringLiteral("keydown")));
        m.actions.append(
            keyAction(QString::number(2 * i + 1), QStringLiteral("KeyA"), QStringLiteral("keyup")));
    }
    return m;
}

} // namespace

// The meter must agree with the writer to the byte: a list it calls fitting is never refused.
TEST(MacroMemory, AgreesWithTheImageTheMouseGets) {
    // Half the maximum number of presses, rounded down, leaves room for one event. A further press
    // adds two events, its down and its up, and so goes one over.
    const struct {
        const char *what;
        MacroList macros;
    } cases[] = {
        {"no macros", {}},
        {"two small macros", {macroNamed(QStringLiteral("a")), macroNamed(QStringLiteral("b"))}},
        {"four bytes short of full", {typing(macroimage::MaxEvents / 2), typing(0)}},
        {"one event too many", {typing(macroimage::MaxEvents / 2), typing(1)}},
        {"33 macros", MacroList(33, macroNamed(QStringLiteral("x")))},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const MacroMemoryUse use = macroMemoryUse(c.macros);
        EXPECT_EQ(use.capacityBytes, 2048);
        bool refused = false;
        try {
            // For a list that is too large, buildImage throws before the comparison runs, so sizes
            // are compared just for lists that fit.
            EXPECT_EQ(use.usedBytes, macroimage::buildImage(c.macros, nullptr).size());
        } catch (const macroimage::ImageTooLarge &) {
            refused = true;
        }
        EXPECT_EQ(use.fits, !refused);
    }
    EXPECT_EQ(macroMemoryBytes(macroNamed(QStringLiteral("a"))), 2 * macroimage::EventBytes);
}
