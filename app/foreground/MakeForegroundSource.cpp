#include "ForegroundLogging.h"
#include "ForegroundSource.h"
#include "RunningProgramsSource.h"

#ifdef Q_OS_WIN
#include "WindowsForegroundSource.h"
#endif
#ifdef T3ORB_HAVE_XCB
#include "X11ForegroundSource.h"
#endif

namespace t3orb {

namespace {

#ifdef T3ORB_HAVE_XCB
// An X11 session, not Wayland. Under Wayland, DISPLAY names the compatibility server, which sees
// only the windows of X11 programs: its active window says nothing of the native ones.
bool isX11Session() {
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        return false;
    return qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
           qEnvironmentVariable("XDG_SESSION_TYPE")
                   .compare(QLatin1String("wayland"), Qt::CaseInsensitive) != 0;
}
#endif

} // namespace

bool frontWindowKnownHere() {
#if defined(Q_OS_WIN)
    return true;
#elif defined(T3ORB_HAVE_XCB)
    return isX11Session();
#else
    return false;
#endif
}

std::unique_ptr<ForegroundSource> makeForegroundSource() {
#ifdef Q_OS_WIN
    auto windows = std::make_unique<WindowsForegroundSource>();
    if (windows->hooked())
        return windows;
#endif
#ifdef T3ORB_HAVE_XCB
    // A server that cannot be reached, then or later, hands over to the running programs inside
    // the source, which says why.
    if (isX11Session())
        return std::make_unique<X11ForegroundSource>();
    qCInfo(lcForeground) << "Not an X11 session: no common way to see the window in front";
#endif
    qCInfo(lcForeground) << "Following the running programs, checked every"
                         << RunningProgramsSource::DefaultInterval.count() << "ms";
    return std::make_unique<RunningProgramsSource>();
}

} // namespace t3orb
