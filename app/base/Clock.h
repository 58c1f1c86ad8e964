#pragma once

#include <QCoroTask>
#include <QtGlobal>

#include <functional>
#include <memory>

namespace t3orb {

// A started timer. Dropping it before it fires means it never fires.
class ClockTimer {
public:
    virtual ~ClockTimer() = default;
};
using ClockTimerPtr = std::unique_ptr<ClockTimer>;

// Where the HID layer and everything that waits on the mouse take the time and their timers from.
// The program runs on the system clock; tests run on a simulated clock that jumps from one timer
// to the next instead of sleeping, so a 500 ms time-out costs them nothing and ends at exactly
// 500 ms, however loaded the machine is.
class Clock {
public:
    virtual ~Clock() = default;

    // Milliseconds since the epoch.
    virtual qint64 now() const = 0;

    // Calls `fired` once, from the event loop, never sooner than `milliseconds` from now, unless
    // the returned timer is dropped first. `fired` may drop the timer that calls it.
    [[nodiscard]] virtual ClockTimerPtr start(int milliseconds, std::function<void()> fired) = 0;
};

// The system's time, with precise Qt timers.
class SystemClock final : public Clock {
public:
    qint64 now() const override;
    ClockTimerPtr start(int milliseconds, std::function<void()> fired) override;
};

// A pause that never ends early: between two queued requests, at the end of the connect
// sequence. The pause keeps the clock for as long as it waits.
QCoro::Task<void> pause(std::shared_ptr<Clock> clock, int milliseconds);

} // namespace t3orb
