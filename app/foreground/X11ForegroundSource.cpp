/*
 * Finds the program behind the active X11 window by reading two properties: the root window names
 * the active window, and that window names its process. The constructor subscribes to property
 * changes on the root and takes a first reading. After that a socket notifier runs readEvents(),
 * which drains the event queue and calls update() when the active window has changed. If the
 * connection fails, at the start or later, fallBack() hands the job to a RunningProgramsSource for
 * good, and kind() and programs() answer accordingly.
 */
#include "X11ForegroundSource.h"

#include "ForegroundLogging.h"
#include "RunningPrograms.h"
#include "RunningProgramsSource.h"

#include <QByteArray>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>

namespace t3orb {

namespace {

// Expects a non-zero code from xcb_connection_has_error(). Codes without a case of their own get
// the general text; the result is a string literal, so nobody frees it.
const char *connectionProblem(int error) {
    switch (error) {
    case XCB_CONN_ERROR:
        return "the server cannot be reached or closed the connection";
    case XCB_CONN_CLOSED_EXT_NOTSUPPORTED:
        return "an extension is missing";
    case XCB_CONN_CLOSED_MEM_INSUFFICIENT:
        return "out of memory";
    case XCB_CONN_CLOSED_REQ_LEN_EXCEED:
        return "a request was too long";
    case XCB_CONN_CLOSED_PARSE_ERR:
        return "DISPLAY does not name a display";
    case XCB_CONN_CLOSED_INVALID_SCREEN:
        return "the display has no such screen";
    default:
        return "the connection failed";
    }
}

// xcb allocates replies with malloc, so they must go back through free(); the default deleter of
// unique_ptr would call delete.
struct FreeDeleter {
    void operator()(void *p) const { std::free(p); }
};
template <typename T> using XcbReply = std::unique_ptr<T, FreeDeleter>;

// The 0 makes the server create the atom if it does not exist yet, so the number also holds for a
// window manager that starts later. Waits for the server's answer; a failure gives XCB_ATOM_NONE.
std::uint32_t internAtom(xcb_connection_t *connection, const char *name) {
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 0, std::uint16_t(std::strlen(name)), name);
    const XcbReply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(connection, cookie, nullptr));
    return reply ? reply->atom : std::uint32_t(XCB_ATOM_NONE);
}

// The first 32-bit value of a window's property of the given type, or nothing. Asks for one value
// only, so a property of any length costs four bytes.
std::optional<std::uint32_t> cardinalProperty(xcb_connection_t *connection, std::uint32_t window,
                                              std::uint32_t property, std::uint32_t type) {
    const xcb_get_property_cookie_t cookie =
        xcb_get_property(connection, 0, window, property, type, 0, 1);
    xcb_generic_error_t *error = nullptr;
    const XcbReply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(connection, cookie, &error));
    std::free(error); // a window that is gone already: no value
    // A missing property comes back with type None, and one of another type with its real type and
    // no data, so both fail the type test. The length is counted in bytes: one 32-bit value makes
    // 4.
    if (!reply || reply->type != type || reply->format != 32 ||
        xcb_get_property_value_length(reply.get()) < int(sizeof(std::uint32_t)))
        return std::nullopt;
    std::uint32_t value = 0;
    std::memcpy(&value, xcb_get_property_value(reply.get()), sizeof(value));
    return value;
}

} // namespace

X11ForegroundSource::X11ForegroundSource(QObject *parent) : ForegroundSource(parent) {
    int screenNumber = 0;
    m_connection = xcb_connect(nullptr, &screenNumber);
    // xcb_connect() never returns null: a failed attempt yields an object in an error state, which
    // still has to be released with xcb_disconnect().
    if (const int error = xcb_connection_has_error(m_connection)) {
        qCWarning(lcForeground).nospace()
            << "Cannot connect to the X server of DISPLAY " << qEnvironmentVariable("DISPLAY")
            << ": " << connectionProblem(error)
            << ". Profiles follow the running programs instead of the active window.";
        closeConnection();
        // Nobody can be connected to this object yet, so no signal follows here, unlike in
        // readEvents().
        fallBack();
        return;
    }

    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(m_connection));
    // The number comes from DISPLAY: ":0.1" gives 1, so one step leads from the first screen to
    // the second. Each screen has a root window of its own.
    for (int i = 0; i < screenNumber && screens.rem > 0; ++i)
        xcb_screen_next(&screens);
    m_root = screens.data->root;
    m_activeWindowAtom = internAtom(m_connection, "_NET_ACTIVE_WINDOW");
    m_pidAtom = internAtom(m_connection, "_NET_WM_PID");

    // Told of the root's property changes first, then read: no change falls between the two.
    const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(m_connection, m_root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(m_connection);
    m_notifier = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(m_connection),
                                                   QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &X11ForegroundSource::readEvents);
    qCInfo(lcForeground).nospace()
        << "Following the active window of X display " << qEnvironmentVariable("DISPLAY");
    m_program = activeProgram();
    // The reads above may have taken events off the socket into the connection's queue, where
    // the socket notifier no longer sees them.
    QMetaObject::invokeMethod(this, &X11ForegroundSource::readEvents, Qt::QueuedConnection);
}

// Defined in this file because the unique_ptr to RunningProgramsSource, only declared in the
// header, needs the complete type to delete it.
X11ForegroundSource::~X11ForegroundSource() {
    closeConnection();
}

// Can change once, from FrontWindow to RunningPrograms, so an answer kept from before a
// programsChanged() may be out of date.
ForegroundSource::Kind X11ForegroundSource::kind() const {
    return m_fallback ? Kind::RunningPrograms : Kind::FrontWindow;
}

QStringList X11ForegroundSource::programs() const {
    if (m_fallback)
        return m_fallback->programs();
    return m_program.isEmpty() ? QStringList() : QStringList{m_program};
}

// Serves both the socket notifier and the constructor's queued call. If the connection has been
// closed by the time that call arrives, the loop does not start.
void X11ForegroundSource::readEvents() {
    while (m_connection) {
        bool activeChanged = false;
        while (xcb_generic_event_t *event = xcb_poll_for_event(m_connection)) {
            // The top bit marks events that a client sent with SendEvent; masking it leaves the
            // plain event type.
            if ((event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY) {
                const auto *change = reinterpret_cast<const xcb_property_notify_event_t *>(event);
                // Collected over the whole queue, so ten changes in a burst lead to one update().
                activeChanged |= change->window == m_root && change->atom == m_activeWindowAtom;
            }
            std::free(event);
        }
        // xcb_poll_for_event() returns null for an empty queue and for a broken connection alike;
        // this test tells them apart.
        if (const int error = xcb_connection_has_error(m_connection)) {
            qCWarning(lcForeground).nospace()
                << "Lost the connection to the X server (" << connectionProblem(error)
                << "). Profiles follow the running programs from now on.";
            closeConnection();
            fallBack();
            emit programsChanged();
            return;
        }
        if (!activeChanged)
            return;
        // Its replies may bring more events into the queue: look again.
        update();
    }
}

// Goes from window to process id to program name and gives an empty string as soon as a step
// yields nothing.
QString X11ForegroundSource::activeProgram() {
    const std::uint32_t window = activeWindow();
    if (window == XCB_WINDOW_NONE)
        return {};
    const qint64 pid = processOfWindow(window);
    if (pid <= 0) {
        qCDebug(lcForeground).nospace()
            << "The active window 0x" << Qt::hex << window
            << " does not name its process (_NET_WM_PID): no program is in front";
        return {};
    }
    return programOfProcess(pid);
}

void X11ForegroundSource::update() {
    const QString program = activeProgram();
    // Moving between two windows of one program changes nothing for listeners, so no signal is
    // sent.
    if (program == m_program)
        return;
    m_program = program;
    qCDebug(lcForeground) << "In front:" << m_program;
    emit programsChanged();
}

std::uint32_t X11ForegroundSource::activeWindow() {
    return cardinalProperty(m_connection, m_root, m_activeWindowAtom, XCB_ATOM_WINDOW)
        .value_or(XCB_WINDOW_NONE);
}

qint64 X11ForegroundSource::processOfWindow(std::uint32_t window) {
    // Some window managers make their frame the active window, others the client's: either
    // names its process only if it carries _NET_WM_PID.
    const auto pid = cardinalProperty(m_connection, window, m_pidAtom, XCB_ATOM_CARDINAL);
    // A process id fits a signed 32-bit integer: 4242 passes, while 4294967295 gives 0, which
    // activeProgram() takes as no process.
    if (!pid || *pid == 0 || *pid > std::uint32_t(std::numeric_limits<std::int32_t>::max()))
        return 0;
    return qint64(*pid);
}

void X11ForegroundSource::closeConnection() {
    // The notifier watches the descriptor that xcb_disconnect() closes, so it has to go first.
    m_notifier.reset();
    if (m_connection)
        xcb_disconnect(m_connection);
    // Null ends the loop in readEvents() and makes a second call, such as the destructor's,
    // harmless.
    m_connection = nullptr;
}

// The new source lists the programs while it is constructed, so programs() has an answer at once.
// Its signal is passed on as this object's own.
void X11ForegroundSource::fallBack() {
    m_program.clear();
    m_fallback = std::make_unique<RunningProgramsSource>();
    connect(m_fallback.get(), &ForegroundSource::programsChanged, this,
            &ForegroundSource::programsChanged);
}

} // namespace t3orb
