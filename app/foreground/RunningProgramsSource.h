#pragma once

#include "ForegroundSource.h"

#include <QTimer>

#include <chrono>
#include <functional>

namespace t3orb {

// Every program that runs, looked at again at a fixed interval. The source of Wayland sessions
// and of systems without a front-window source, and where that source loses its window system.
class RunningProgramsSource : public ForegroundSource {
    Q_OBJECT
public:
    using Lister = std::function<QStringList()>;
    static constexpr std::chrono::milliseconds DefaultInterval{2000};

    explicit RunningProgramsSource(QObject *parent = nullptr);
    RunningProgramsSource(Lister lister, std::chrono::milliseconds interval,
                          QObject *parent = nullptr);

    Kind kind() const override { return Kind::RunningPrograms; }
    QStringList programs() const override { return m_programs; }

private:
    void check();

    Lister m_lister;
    QTimer m_timer;
    QStringList m_programs;
};

} // namespace t3orb
