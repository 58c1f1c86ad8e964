#pragma once

#include "base/Clock.h"

#include <map>
#include <memory>
#include <optional>
#include <utility>

namespace t3orb::sim {

// Simulated time: it stands still until it is moved, and then it jumps to the next timer that is
// due and fires it. Whoever drives the event loop (the tests' helpers) moves it whenever the
// loop has nothing else to do, so waits take no real time and every time-out ends exactly on
// time. Timers due at the same millisecond fire in the order they were started.
class SimClock final : public Clock {
public:
    // Starts at a fixed, plausible epoch time, so every run sees the same times.
    static constexpr qint64 StartTime = 1'767'225'600'000; // 2026-01-01 00:00 UTC

    qint64 now() const override { return m_state->now; }
    ClockTimerPtr start(int milliseconds, std::function<void()> fired) override;

    // When the next timer is due; nothing when no timer waits.
    std::optional<qint64> nextDeadline() const;
    std::size_t pendingTimers() const { return m_state->timers.size(); }

    // Moves to the next timer's time and fires it; false (and no change) when no timer waits.
    bool fireNext();
    // Moves time forward to `time` without passing a timer that is due earlier: time stops at
    // that timer's deadline instead. Returns the time reached.
    qint64 advanceTowards(qint64 time);

private:
    class Timer;
    using Key = std::pair<qint64, quint64>; // deadline, start order
    struct State {
        qint64 now = StartTime;
        quint64 started = 0;
        std::map<Key, std::function<void()>> timers;
    };

    std::shared_ptr<State> m_state = std::make_shared<State>();
};

} // namespace t3orb::sim
