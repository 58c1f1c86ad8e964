#include "RunningProgramsSource.h"

#include "RunningPrograms.h"

namespace t3orb {

RunningProgramsSource::RunningProgramsSource(QObject *parent)
    : RunningProgramsSource(&runningPrograms, DefaultInterval, parent) {}

RunningProgramsSource::RunningProgramsSource(Lister lister, std::chrono::milliseconds interval,
                                             QObject *parent)
    : ForegroundSource(parent), m_lister(std::move(lister)),
      m_programs(sortedPrograms(m_lister())) {
    // Looking is the only way here: Wayland keeps the window in front to the compositor, and
    // neither it nor the other systems this source serves have a common way to announce that a
    // process started. Every two seconds, reading a few hundred /proc entries, costs next to
    // nothing and switches the profile soon enough after a game starts.
    m_timer.setTimerType(Qt::CoarseTimer);
    m_timer.setInterval(interval);
    connect(&m_timer, &QTimer::timeout, this, &RunningProgramsSource::check);
    m_timer.start();
}

void RunningProgramsSource::check() {
    QStringList now = sortedPrograms(m_lister());
    if (now == m_programs)
        return;
    m_programs = std::move(now);
    emit programsChanged();
}

} // namespace t3orb
