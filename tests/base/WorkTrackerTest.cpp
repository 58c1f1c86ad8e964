#include "base/WorkTracker.h"
#include "base/OneShot.h"

#include "support/EventLoop.h"
#include "support/TestLogging.h"

#include <QLoggingCategory>

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>

using namespace t3orb;
using namespace t3orb::test;

namespace {

Q_LOGGING_CATEGORY(lcWork, "t3orb.worktest")

// Work that ends when the test opens its gate: true finishes it, false makes it fail.
QCoro::Task<int> gated(OneShot<bool> gate, int *finished) {
    // Named before the test: g++ 12 mishandles a co_await inside an if's condition.
    const bool open = co_await gate;
    if (!open)
        throw std::runtime_error("the mouse went away");
    ++*finished;
    co_return 7;
}

TEST(WorkTracker, AFailureIsLoggedUnderItsNameAndTheOtherWorkRunsOn) {
    CapturedLog log("t3orb.worktest");
    WorkTracker work;
    OneShot<bool> failing, succeeding;
    int finished = 0;
    work.start(gated(failing, &finished), lcWork(), "setMacro");
    work.start(gated(succeeding, &finished), lcWork(), "setMouseKeys");
    EXPECT_EQ(work.pending(), 2);

    failing.set(false);
    ASSERT_TRUE(spinUntil([&] { return work.pending() == 1; }));
    EXPECT_EQ(log.lines(), QStringList{QStringLiteral("setMacro failed: the mouse went away")});

    succeeding.set(true);
    ASSERT_TRUE(spinUntil([&] { return work.pending() == 0; }));
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(log.lines().size(), 1);
}

TEST(WorkTracker, SettledWaitsForWorkStartedWhileItWaits) {
    WorkTracker work;
    run(work.settled()); // nothing pending: at once

    OneShot<bool> first, second;
    int finished = 0;
    work.start(gated(first, &finished), lcWork(), "first");
    bool settled = false;
    const QCoro::Task<void> waiting = [](QCoro::Task<void> settledTask,
                                         bool *settled) -> QCoro::Task<void> {
        co_await std::move(settledTask);
        *settled = true;
    }(work.settled(), &settled);

    // The first piece starts the second as it ends, as a read that leads to a write does.
    first.set(true);
    work.start(gated(second, &finished), lcWork(), "second");
    spin(50);
    EXPECT_FALSE(settled) << "the second piece still runs";
    EXPECT_EQ(work.pending(), 1);

    second.set(true);
    ASSERT_TRUE(spinUntil([&] { return settled; }));
    EXPECT_EQ(finished, 2);
}

TEST(WorkTracker, WorkOutlivesTheTrackerThatStartedIt) {
    CapturedLog log("t3orb.worktest");
    // The session's tracker, gone before its work ends (a restart in the middle of a write).
    std::optional<WorkTracker> session{std::in_place};
    OneShot<bool> gate, failing;
    int finished = 0;
    session->start(gated(gate, &finished), lcWork(), "configuration write");
    session->start(gated(failing, &finished), lcWork(), "lighting write");
    bool settled = false;
    const QCoro::Task<void> waiting = [](QCoro::Task<void> settledTask,
                                         bool *settled) -> QCoro::Task<void> {
        co_await std::move(settledTask);
        *settled = true;
    }(session->settled(), &settled);
    session.reset();

    gate.set(true);
    failing.set(false);
    ASSERT_TRUE(spinUntil([&] { return settled; }));
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(log.contains(QStringLiteral("lighting write failed: the mouse went away")));
}

} // namespace
