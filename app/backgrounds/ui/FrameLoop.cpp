#include "FrameLoop.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <vector>

namespace t3orb::ui {

namespace {
constexpr qreal DefaultRate = 60;
// A screen that claims fewer frames than this is taken to have given no figure at all.
constexpr qreal LowestBelievedRate = 20;
} // namespace

// The one timer behind every running frame loop. It ticks at the highest refresh rate among the
// loops' screens, on deadlines a whole frame apart on a monotonic clock: a timer's whole
// milliseconds (16 for 16.7) would ask for more frames than the display shows.
class FrameTicker : public QObject {
public:
    // The ticker, made with the first loop that runs when `make` says so; null otherwise. It
    // goes with the application.
    static FrameTicker *instance(bool make) {
        static QPointer<FrameTicker> ticker;
        if (!ticker && make)
            ticker = new FrameTicker(QCoreApplication::instance());
        return ticker;
    }

    void add(FrameLoop *loop) {
        if (std::find(m_loops.begin(), m_loops.end(), loop) != m_loops.end())
            return;
        m_loops.push_back(loop);
        m_periodMs = 1000 / highestRate();
        if (!m_timer.isActive()) {
            m_clock.start();
            m_nextMs = m_periodMs;
            m_timer.start(static_cast<int>(std::ceil(m_periodMs)));
        }
    }

    void remove(FrameLoop *loop) {
        std::erase(m_loops, loop);
        if (m_loops.empty())
            m_timer.stop();
        else
            m_periodMs = 1000 / highestRate();
    }

    int count() const { return static_cast<int>(m_loops.size()); }

private:
    explicit FrameTicker(QObject *parent) : QObject(parent) {
        m_timer.setSingleShot(true);
        m_timer.setTimerType(Qt::PreciseTimer);
        connect(&m_timer, &QTimer::timeout, this, &FrameTicker::tick);
    }

    qreal highestRate() const {
        qreal rate = 0;
        for (const FrameLoop *loop : m_loops)
            rate = std::max(rate, FrameLoop::refreshRate(loop->m_owner));
        return rate;
    }

    void tick() {
        // A frame may stop loops, its own or others (a background chosen anew): only those still
        // running get theirs.
        const std::vector<FrameLoop *> loops = m_loops;
        for (FrameLoop *loop : loops) {
            if (std::find(m_loops.begin(), m_loops.end(), loop) != m_loops.end())
                loop->tick();
        }
        if (m_loops.empty())
            return;
        const double now = static_cast<double>(m_clock.nsecsElapsed()) / 1e6;
        m_nextMs += m_periodMs;
        // Far behind (a long paint, a busy machine): start afresh instead of catching up.
        if (m_nextMs < now)
            m_nextMs = now + m_periodMs;
        m_timer.start(std::max(1, static_cast<int>(std::ceil(m_nextMs - now))));
    }

    std::vector<FrameLoop *> m_loops;
    QTimer m_timer;
    QElapsedTimer m_clock;
    double m_periodMs = 1000 / DefaultRate;
    double m_nextMs = 0;
};

FrameLoop::FrameLoop(QWidget *owner, std::function<bool()> frame)
    : QObject(owner), m_owner(owner), m_frame(std::move(frame)) {}

FrameLoop::~FrameLoop() {
    setRunning(false);
}

qreal FrameLoop::refreshRate(const QWidget *widget) {
    const QScreen *screen = widget->screen();
    const qreal rate = screen ? screen->refreshRate() : 0;
    return rate >= LowestBelievedRate ? rate : DefaultRate;
}

int FrameLoop::runningLoops() {
    const FrameTicker *ticker = FrameTicker::instance(false);
    return ticker ? ticker->count() : 0;
}

void FrameLoop::setRunning(bool running) {
    if (running == m_running)
        return;
    m_running = running;
    m_waitingForPaint = false;
    if (running)
        FrameTicker::instance(true)->add(this);
    else if (FrameTicker *ticker = FrameTicker::instance(false))
        ticker->remove(this);
}

void FrameLoop::tick() {
    if (m_waitingForPaint)
        return;
    // A window that cannot be seen (covered, minimised) paints nothing: no frame is made for it.
    const QWindow *window = m_owner->window()->windowHandle();
    if (window && !window->isExposed())
        return;
    m_waitingForPaint = m_frame();
}

} // namespace t3orb::ui
