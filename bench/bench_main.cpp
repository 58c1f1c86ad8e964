#ifdef T3ORB_BENCH_WIDGETS
#include <QApplication>
#else
#include <QCoreApplication>
#endif
#include <QLoggingCategory>

#ifdef T3ORB_BENCH_FAKE_HIDRAW
#include "sim/hidraw/FakeSystem.h"
#endif

#include <benchmark/benchmark.h>

#ifdef Q_OS_LINUX
#include <sys/prctl.h>
#endif

int main(int argc, char **argv) {
#ifdef T3ORB_BENCH_FAKE_HIDRAW
    // The fake hidraw nodes need a private mount namespace, which only a process without
    // threads may make. Without one, the real path's benchmarks are skipped with the reason.
    t3orb::sim::hidraw::enterPrivateDeviceNamespace();
#endif
    // The virtual mouse answers through event-loop timers. Its reply latency should be what it
    // is told, not stretched by timer slack or the glib loop rounding waits up to whole
    // milliseconds; a real mouse's latency does not depend on this process's timers.
#ifdef Q_OS_LINUX
    prctl(PR_SET_TIMERSLACK, 1UL);
#endif
    qputenv("QT_NO_GLIB", "1");
    // Every exchange logs a protocol line; printing them would be timed with the program.
    // T3ORB_LOG=1, or rules of one's own in QT_LOGGING_RULES, bring them back.
    if (qEnvironmentVariableIntValue("T3ORB_LOG") == 0 &&
        qEnvironmentVariableIsEmpty("QT_LOGGING_RULES"))
        QLoggingCategory::setFilterRules(QStringLiteral("t3orb.*=false"));
#ifdef T3ORB_BENCH_WIDGETS
    // The screens' benchmarks draw off screen.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
#else
    QCoreApplication app(argc, argv);
#endif
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
