#pragma once

#include "Clock.h"

#include <functional>
#include <memory>

namespace t3orb {

// A one-shot time-out on a Clock that can be started again and stopped, as a single-shot QTimer
// can: the hover delays of menus, the frame of the macro recorder, the store's read-back. On the
// program's clock it is a precise timer; on a test's simulated clock it costs no real time.
class ClockTimeout {
public:
    ClockTimeout(std::shared_ptr<Clock> clock, int milliseconds, std::function<void()> fired);

    // Starts the time-out from now; a running one starts over.
    void start();
    void stop() { m_timer.reset(); }
    bool isActive() const { return m_timer != nullptr; }
    int interval() const { return m_milliseconds; }

private:
    std::shared_ptr<Clock> m_clock;
    int m_milliseconds;
    std::function<void()> m_fired;
    ClockTimerPtr m_timer;
};

} // namespace t3orb
