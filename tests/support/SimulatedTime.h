#pragma once

#include "sim/SimClock.h"

#include <memory>

namespace t3orb::test {

// The simulated time of one test. While it lives, run(), spin() and spinUntil() (EventLoop.h)
// move its clock on whenever the event loop has nothing left to do, so time-outs and pauses
// cost no real time. Fixtures make one before the backend and the sessions that use its clock.
class SimulatedTime {
public:
    SimulatedTime();
    ~SimulatedTime();
    SimulatedTime(const SimulatedTime &) = delete;
    SimulatedTime &operator=(const SimulatedTime &) = delete;

    const std::shared_ptr<sim::SimClock> clock = std::make_shared<sim::SimClock>();

    qint64 now() const { return clock->now(); }
    // Milliseconds since this simulated time began.
    qint64 elapsed() const { return clock->now() - sim::SimClock::StartTime; }

    // The simulated time that the event-loop helpers drive; none when the test runs in real time.
    static SimulatedTime *current();

private:
    SimulatedTime *m_previous;
};

} // namespace t3orb::test
