#include "FrameLoop.h"

#include <QScreen>
#include <QWidget>

#include <cmath>

namespace t3orb::ui {

FrameLoop::FrameLoop(QWidget *owner, std::function<void()> frame)
    : QObject(owner), m_owner(owner), m_frame(std::move(frame)), m_timer(this) {
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &FrameLoop::tick);
}

void FrameLoop::setRunning(bool running) {
    if (running == m_timer.isActive())
        return;
    if (!running) {
        m_timer.stop();
        return;
    }
    const QScreen *screen = m_owner->screen();
    const qreal rate = screen && screen->refreshRate() >= 20 ? screen->refreshRate() : 60;
    m_timer.start(static_cast<int>(std::floor(1000 / rate)));
    m_waitingForPaint = false;
}

void FrameLoop::tick() {
    if (m_waitingForPaint)
        return;
    m_waitingForPaint = true;
    m_frame();
}

} // namespace t3orb::ui
