#include "WorkTracker.h"

#include "OneShot.h"

#include <QList>

#include <exception>

namespace t3orb {

struct WorkTracker::State {
    int pending = 0;
    // Who awaits settled(); told once pending falls to zero.
    QList<OneShot<bool>> settledWaiters;

    void ended() {
        if (--pending > 0)
            return;
        const QList<OneShot<bool>> waiters = std::exchange(settledWaiters, {});
        for (const OneShot<bool> &waiter : waiters)
            waiter.set(true);
    }
};

namespace {

void logFailure(const QLoggingCategory &category, const char *what, const char *reason) {
    if (category.isWarningEnabled())
        QMessageLogger(nullptr, 0, nullptr, category.categoryName()).warning()
            << what << "failed:" << reason;
}

} // namespace

WorkTracker::WorkTracker() : m_state(std::make_shared<State>()) {}

// Not a coroutine: the check takes the coroutine lambda inside for this function.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-reference-coroutine-parameters)
void WorkTracker::start(QCoro::Task<void> work, const QLoggingCategory &category,
                        const char *what) {
    ++m_state->pending;
    // The one task this program starts and drops: it holds the shared count, the work and the
    // category (which lives as long as the program, so its reference cannot dangle), and nothing
    // else.
    // NOLINTNEXTLINE(cppcoreguidelines-avoid-reference-coroutine-parameters)
    [](std::shared_ptr<State> state, QCoro::Task<void> work, const QLoggingCategory &category,
       const char *what) -> QCoro::Task<void> {
        try {
            co_await std::move(work);
        } catch (const std::exception &error) {
            logFailure(category, what, error.what());
        } catch (...) {
            logFailure(category, what, "an unknown error");
        }
        state->ended();
    }(m_state, std::move(work), category, what);
}

int WorkTracker::pending() const {
    return m_state->pending;
}

QCoro::Task<void> WorkTracker::settled() const {
    const std::shared_ptr<State> state = m_state;
    // The waiter runs on from the event loop, where new work may have started meanwhile.
    while (state->pending > 0) {
        OneShot<bool> quiet;
        state->settledWaiters.append(quiet);
        co_await quiet;
    }
}

} // namespace t3orb
