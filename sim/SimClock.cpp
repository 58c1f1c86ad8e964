#include "SimClock.h"

namespace t3orb::sim {

// Leaves the list when dropped. A timer may outlive its clock (a coroutine that never ended
// holds one), so it keeps only a weak link to the clock's list.
class SimClock::Timer final : public ClockTimer {
public:
    Timer(const std::shared_ptr<State> &state, Key key) : m_state(state), m_key(key) {}
    ~Timer() override {
        if (auto state = m_state.lock())
            state->timers.erase(m_key);
    }

private:
    std::weak_ptr<State> m_state;
    Key m_key;
};

ClockTimerPtr SimClock::start(int milliseconds, std::function<void()> fired) {
    const Key key{m_state->now + std::max(0, milliseconds), m_state->started++};
    m_state->timers.emplace(key, std::move(fired));
    return std::make_unique<Timer>(m_state, key);
}

std::optional<qint64> SimClock::nextDeadline() const {
    if (m_state->timers.empty())
        return std::nullopt;
    return m_state->timers.begin()->first.first;
}

bool SimClock::fireNext() {
    auto &timers = m_state->timers;
    if (timers.empty())
        return false;
    auto next = timers.begin();
    m_state->now = std::max(m_state->now, next->first.first);
    // A fired timer leaves the list first: dropping its handle later finds nothing to remove.
    std::function<void()> fired = std::move(next->second);
    timers.erase(next);
    if (fired)
        fired();
    return true;
}

qint64 SimClock::advanceTowards(qint64 time) {
    const std::optional<qint64> next = nextDeadline();
    m_state->now = std::max(m_state->now, next ? std::min(*next, time) : time);
    return m_state->now;
}

} // namespace t3orb::sim
