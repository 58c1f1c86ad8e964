#include "ClockTimeout.h"

#include <utility>

namespace t3orb {

ClockTimeout::ClockTimeout(std::shared_ptr<Clock> clock, int milliseconds,
                           std::function<void()> fired)
    : m_clock(std::move(clock)), m_milliseconds(milliseconds), m_fired(std::move(fired)) {}

void ClockTimeout::start() {
    // The clock calls back from its event loop, never from inside start(); the callback may
    // start this time-out again or stop it.
    m_timer = m_clock->start(m_milliseconds, [this] {
        m_timer.reset();
        m_fired();
    });
}

} // namespace t3orb
