/*
 * Checks that the polling source signals a change only when the set of programs differs, not when
 * the list is merely reordered or repeats a name. The test stands in for the system: the source
 * calls a lambda that returns a local list, the test edits that list, waits until the source has
 * looked again, then compares the signal count and the reported programs.
 */
#include "foreground/RunningProgramsSource.h"
#include "foreground/RunningPrograms.h"

#include "support/EventLoop.h"
#include "support/QtPrinters.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using t3orb::ForegroundSource;
using t3orb::RunningProgramsSource;
using namespace std::chrono_literals;

namespace {

TEST(RunningProgramsForegroundSource, SignalsOnlyWhenTheSetOfProgramsChanges) {
    QStringList running{"steam", "Game.exe"};
    // Both locals are captured by reference, so a new value of running is what the next look
    // returns.
    int looks = 0;
    RunningProgramsSource source(
        [&] {
            ++looks;
            return running;
        },
        5ms);
    QSignalSpy changes(&source, &ForegroundSource::programsChanged);
    EXPECT_EQ(source.kind(), ForegroundSource::Kind::RunningPrograms);
    EXPECT_EQ(source.programs(), QStringList({"Game.exe", "steam"}));

    // Each step: what runs next, whether that is a change.
    const struct {
        QStringList running;
        bool change;
    } steps[] = {
        {{"Game.exe", "steam"}, false},             // another order
        {{"steam", "game.exe", "Game.exe"}, false}, // a second process of a program that runs
        {{"steam", "Game.exe", "editor"}, true},
        {{"steam", "editor"}, true},
        {{}, true},
        {{}, false},
        {{"steam"}, true},
    };
    int expectedChanges = 0;
    for (const auto &step : steps) {
        running = step.running;
        // The spy is not cleared between steps, so the expected count is a running total; it ends
        // at 4.
        expectedChanges += step.change ? 1 : 0;
        // Two more looks: at least one saw the new list.
        const int seen = looks;
        ASSERT_TRUE(t3orb::test::spinUntil([&] { return looks >= seen + 2; }));
        EXPECT_EQ(changes.count(), expectedChanges) << step.running.join(',').toStdString();
        EXPECT_EQ(source.programs(), t3orb::sortedPrograms(step.running));
    }
}

} // namespace
