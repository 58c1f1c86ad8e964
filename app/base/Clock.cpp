#include "Clock.h"

#include "OneShot.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QTimer>

namespace t3orb {

namespace {

// Even a precise Qt timer is only as good as the platform's timer; a timer that fires before
// its time is started again for the rest, so a time-out never ends a wait too soon.
class SystemTimer final : public ClockTimer {
public:
    SystemTimer(int milliseconds, std::function<void()> fired)
        : m_milliseconds(milliseconds), m_fired(std::move(fired)) {
        m_timer.setSingleShot(true);
        m_timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] { onTimeout(); });
        m_elapsed.start();
        m_timer.start(milliseconds);
    }

private:
    void onTimeout() {
        const qint64 left = m_milliseconds - m_elapsed.elapsed();
        if (left > 0) {
            m_timer.start(int(left));
            return;
        }
        // The callback may drop this timer: nothing of it is touched afterwards.
        auto fired = std::move(m_fired);
        if (fired)
            fired();
    }

    int m_milliseconds;
    std::function<void()> m_fired;
    QElapsedTimer m_elapsed;
    QTimer m_timer;
};

} // namespace

qint64 SystemClock::now() const {
    return QDateTime::currentMSecsSinceEpoch();
}

ClockTimerPtr SystemClock::start(int milliseconds, std::function<void()> fired) {
    return std::make_unique<SystemTimer>(milliseconds, std::move(fired));
}

QCoro::Task<void> pause(std::shared_ptr<Clock> clock, int milliseconds) {
    OneShot<bool> over;
    const ClockTimerPtr timer = clock->start(milliseconds, [over] { over.set(true); });
    co_await over;
}

} // namespace t3orb
