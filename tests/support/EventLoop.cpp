#include "EventLoop.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

namespace t3orb::test {

namespace {

// How long a test may wait for a real event when nothing simulated is pending any more.
constexpr int RealWaitLimitMs = 30000;

// Handles everything that is due now: posted events (queued calls, resumed coroutines),
// zero-time and expired real timers. Returns once a pass finds nothing to do.
void drainEvents() {
    QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance();
    for (int pass = 0; pass < 100000; ++pass) {
        if (!dispatcher->processEvents(QEventLoop::AllEvents))
            break;
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Blocks until some real event is handled; false when none came within the limit.
bool waitForRealEvent(int limitMs) {
    bool expired = false;
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&] { expired = true; });
    guard.start(limitMs);
    QAbstractEventDispatcher::instance()->processEvents(QEventLoop::AllEvents |
                                                        QEventLoop::WaitForMoreEvents);
    return !expired;
}

} // namespace

namespace detail {

bool drive(SimulatedTime &time, const std::function<bool()> &done, std::optional<qint64> until) {
    sim::SimClock &clock = *time.clock;
    for (;;) {
        drainEvents();
        if (done())
            return true;
        const std::optional<qint64> next = clock.nextDeadline();
        if (next && (!until || *next <= *until)) {
            clock.fireNext();
            continue;
        }
        if (until) {
            clock.advanceTowards(*until);
            drainEvents();
            return done();
        }
        // Nothing simulated is pending: only a real timer or another thread can still help.
        if (!waitForRealEvent(RealWaitLimitMs)) {
            std::fprintf(stderr, "the test waits for something that never happens\n");
            std::abort();
        }
    }
}

} // namespace detail

void spin(int milliseconds) {
    if (SimulatedTime *time = SimulatedTime::current()) {
        detail::drive(
            *time, [] { return false; }, time->now() + milliseconds);
        return;
    }
    QEventLoop loop;
    QTimer::singleShot(milliseconds, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

bool spinUntil(const std::function<bool()> &condition, int limitMs) {
    if (SimulatedTime *time = SimulatedTime::current())
        return detail::drive(*time, condition, time->now() + limitMs);
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > limitMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

} // namespace t3orb::test
