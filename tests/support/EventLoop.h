#pragma once

#include "SimulatedTime.h"

#include <QCoroTask>
#include <QEventLoop>

#include <exception>
#include <functional>
#include <optional>
#include <type_traits>

namespace t3orb::test {

namespace detail {
template <typename T> struct Outcome {
    std::optional<std::conditional_t<std::is_void_v<T>, bool, T>> value;
    std::exception_ptr error;
    bool done = false;
};

template <typename T>
QCoro::Task<void> capture(QCoro::Task<T> task, Outcome<T> &outcome, QEventLoop &loop) {
    try {
        if constexpr (std::is_void_v<T>) {
            co_await std::move(task);
            outcome.value = true;
        } else {
            outcome.value = co_await std::move(task);
        }
    } catch (...) {
        outcome.error = std::current_exception();
    }
    outcome.done = true;
    if (loop.isRunning())
        loop.quit();
}

// Works the event loop until `done` holds. With simulated time, whenever the loop has nothing
// left to do the clock moves to its next timer, but never past `until` (then it stops there and
// gives up). Without a limit it waits for real events once no simulated timer is left.
bool drive(SimulatedTime &time, const std::function<bool()> &done,
           std::optional<qint64> until = std::nullopt);
} // namespace detail

// Runs a coroutine to its end on the event loop and returns its result or rethrows its error
// (QCoro::waitFor would wait forever for a coroutine that throws).
template <typename T> T run(QCoro::Task<T> task) {
    QEventLoop loop;
    detail::Outcome<T> outcome;
    detail::capture(std::move(task), outcome, loop);
    if (SimulatedTime *time = SimulatedTime::current())
        detail::drive(*time, [&] { return outcome.done; });
    else if (!outcome.done)
        loop.exec();
    if (outcome.error)
        std::rethrow_exception(outcome.error);
    if constexpr (!std::is_void_v<T>)
        return std::move(*outcome.value);
}

// Lets the event loop work for a while: timers fire, queued reports arrive. With simulated time
// the while passes on the simulated clock.
void spin(int milliseconds);

// Spins until the condition holds or the limit passes; returns whether it held. With simulated
// time the limit is simulated milliseconds.
bool spinUntil(const std::function<bool()> &condition, int limitMs = 5000);

} // namespace t3orb::test
