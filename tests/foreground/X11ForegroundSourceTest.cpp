/*
 * Tests the source that follows the active window of an X11 session, against a private Xvfb
 * server. The fixture starts the server and opens its own connection, through which it creates
 * windows and sets the root window's active-window property as a window manager would. The source
 * under test finds the same server through DISPLAY, which each test sets before creating it. The
 * tests cover changes of window, loss of the server, and the choice of source from the session's
 * environment variables.
 */
#include "foreground/X11ForegroundSource.h"

#include "support/EventLoop.h"
#include "support/QtPrinters.h"
#include "support/TestLogging.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <optional>

using t3orb::ForegroundSource;
using t3orb::X11ForegroundSource;

namespace {

QString ownProgram() {
    return QFileInfo(QCoreApplication::applicationFilePath()).fileName();
}

// Sets environment variables for a while; a null value unsets one.
class Environment {
public:
    // Give each name once: a repeated name would save the value just set here, and the destructor
    // would restore that one last.
    Environment(std::initializer_list<std::pair<const char *, QByteArray>> values) {
        for (const auto &[name, value] : values) {
            // An unset variable and one set to an empty string are kept apart, so that the
            // destructor can bring back exactly what was there.
            m_saved.push_back({name, qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name))
                                                                     : std::nullopt});
            if (value.isNull())
                qunsetenv(name);
            else
                qputenv(name, value);
        }
    }
    ~Environment() {
        for (const auto &[name, value] : m_saved) {
            if (value)
                qputenv(name, *value);
            else
                qunsetenv(name);
        }
    }
    // A copy would restore the variables a second time, perhaps after others had changed them.
    Environment(const Environment &) = delete;
    Environment &operator=(const Environment &) = delete;

private:
    // Holds the name pointers without copying the text, so names must outlive the object; string
    // literals do. No value means the variable was not set.
    std::vector<std::pair<const char *, std::optional<QByteArray>>> m_saved;
};

// A virtual X server of the test's own, on a display it picks free, and a connection to it that
// plays the window manager.
class X11ForegroundSourceTest : public ::testing::Test {
protected:
    // After a skip or a failed assertion here the test body does not run but TearDown() still
    // does, so TearDown() has to cope with a server or connection that was never started.
    void SetUp() override {
        if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty())
            GTEST_SKIP() << "Xvfb is not installed";
        // -displayfd: the server takes a free display and writes its number to our stdout.
        server.setStandardErrorFile(QProcess::nullDevice());
        server.start(QStringLiteral("Xvfb"),
                     {"-displayfd", "1", "-screen", "0", "640x480x24", "-nolisten", "tcp"});
        ASSERT_TRUE(server.waitForStarted());
        QByteArray number;
        const QDeadlineTimer deadline(20000);
        // The number may arrive in pieces, so only the newline shows that it is complete. The loop
        // also ends when the server exits or the 20 seconds, shared by all the reads, run out.
        while (!number.contains('\n') && server.waitForReadyRead(int(deadline.remainingTime())))
            number += server.readAllStandardOutput();
        ASSERT_TRUE(number.contains('\n')) << "Xvfb gave no display";
        // Output of "7" and a newline becomes ":7".
        display = ':' + number.trimmed();

        wm = xcb_connect(display.constData(), nullptr);
        // xcb_connect() does not return null on failure; the error is kept in the connection
        // object, which still has to be released with xcb_disconnect().
        ASSERT_EQ(xcb_connection_has_error(wm), 0);
        root = xcb_setup_roots_iterator(xcb_get_setup(wm)).data->root;
        activeWindowAtom = atom("_NET_ACTIVE_WINDOW");
        pidAtom = atom("_NET_WM_PID");
    }

    void TearDown() override {
        if (wm)
            xcb_disconnect(wm);
        stopServer();
    }

    // Does nothing when the server is not running, so a test may stop it early and TearDown() can
    // call this again.
    void stopServer() {
        if (server.state() == QProcess::NotRunning)
            return;
        server.kill();
        server.waitForFinished();
    }

    std::uint32_t atom(const char *name) {
        // The 0 asks the server to create the atom if it does not exist, so it does not matter
        // whether the test or the source names it first.
        const auto cookie = xcb_intern_atom(wm, 0, std::uint16_t(std::strlen(name)), name);
        xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(wm, cookie, nullptr);
        const std::uint32_t value = reply ? reply->atom : 0;
        std::free(reply);
        return value;
    }

    // A top-level window that names its process as a client does, or names none.
    xcb_window_t window(std::optional<qint64> pid) {
        // The window is never mapped: the tests need only its id and its process property.
        const xcb_window_t id = xcb_generate_id(wm);
        xcb_create_window(wm, XCB_COPY_FROM_PARENT, id, root, 0, 0, 10, 10, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
        if (pid) {
            // Format 32 makes xcb read a 32-bit item from this address, hence the narrowing from
            // the 64-bit pid.
            const std::uint32_t value = std::uint32_t(*pid);
            xcb_change_property(wm, XCB_PROP_MODE_REPLACE, id, pidAtom, XCB_ATOM_CARDINAL, 32, 1,
                                &value);
        }
        // Sends the requests without waiting for them. The server handles one connection's
        // requests in order, so the round trip in activate() later guarantees that the window and
        // its property exist.
        xcb_flush(wm);
        return id;
    }

    // What a window manager does when it gives a window the focus.
    void activate(xcb_window_t window) {
        // The property sits on the root window, where other clients can watch it. XCB_WINDOW_NONE
        // is written like any other value and means that no window is active.
        xcb_change_property(wm, XCB_PROP_MODE_REPLACE, root, activeWindowAtom, XCB_ATOM_WINDOW, 32,
                            1, &window);
        roundTrip();
    }

    void roundTrip() {
        // A round trip: the server has done all asked before it.
        free(xcb_get_input_focus_reply(wm, xcb_get_input_focus(wm), nullptr));
    }

    QProcess server;
    QByteArray display;
    xcb_connection_t *wm = nullptr;
    xcb_window_t root = 0;
    std::uint32_t activeWindowAtom = 0;
    std::uint32_t pidAtom = 0;
};

TEST_F(X11ForegroundSourceTest, TellsTheProgramOfTheActiveWindowOncePerChange) {
    QProcess sleeper;
    sleeper.start(QStringLiteral("sleep"), {QStringLiteral("30")});
    ASSERT_TRUE(sleeper.waitForStarted());
    // The windows carry only a pid, from which the source must find the name, so the child has to
    // stay alive until the last step.
    const xcb_window_t sleepWindow = window(sleeper.processId());
    const xcb_window_t ownWindow = window(QCoreApplication::applicationPid());
    const xcb_window_t ownOtherWindow = window(QCoreApplication::applicationPid());
    const xcb_window_t bareWindow = window(std::nullopt);

    // Set before the source is created, since the source is given no display. It is also destroyed
    // after the source, so DISPLAY holds for the source's whole life.
    const Environment session{{"DISPLAY", display}};
    X11ForegroundSource source;
    ASSERT_TRUE(source.connected());
    EXPECT_EQ(source.kind(), ForegroundSource::Kind::FrontWindow);
    EXPECT_EQ(source.programs(), QStringList()); // no window manager has named one yet
    QSignalSpy changes(&source, &ForegroundSource::programsChanged);

    const QStringList sleep{"sleep"};
    const QStringList self{ownProgram()};
    const struct {
        xcb_window_t window;
        QStringList programs;
        bool change;
    } steps[] = {
        {sleepWindow, sleep, true},
        {sleepWindow, sleep, false}, // set again: the same window
        {ownWindow, self, true},
        {ownOtherWindow, self, false}, // another window of the same program
        {bareWindow, {}, true},        // a window without _NET_WM_PID names no program
        {XCB_WINDOW_NONE, {}, false},
        {sleepWindow, sleep, true},
    };
    int expectedChanges = 0;
    for (const auto &step : steps) {
        activate(step.window);
        if (step.change) {
            ++expectedChanges;
            // Waits for at least the expected count; the exact comparison below then catches a
            // signal too many. The steps add up to 4 changes.
            ASSERT_TRUE(t3orb::test::spinUntil([&] { return changes.count() >= expectedChanges; }))
                << step.programs.join(',').toStdString();
        } else {
            // Nothing to wait for: give the source time to send what it should not.
            t3orb::test::spin(100);
        }
        EXPECT_EQ(changes.count(), expectedChanges) << step.programs.join(',').toStdString();
        EXPECT_EQ(source.programs(), step.programs);
    }

    sleeper.kill();
    sleeper.waitForFinished();
}

TEST_F(X11ForegroundSourceTest, TurnsToTheRunningProgramsWhenTheServerGoes) {
    const Environment session{{"DISPLAY", display}};
    X11ForegroundSource source;
    ASSERT_TRUE(source.connected());
    QSignalSpy changes(&source, &ForegroundSource::programsChanged);
    // Captured only once the source is connected, so the single line expected below must come from
    // the loss of the server.
    t3orb::test::CapturedLog log("t3orb.foreground");

    stopServer();
    ASSERT_TRUE(t3orb::test::spinUntil([&] { return changes.count() > 0; }));
    // The same object changes its kind, so its users keep their pointer and their signal
    // connections.
    EXPECT_EQ(source.kind(), ForegroundSource::Kind::RunningPrograms);
    EXPECT_FALSE(source.connected());
    // The list now holds every running program that was found, so the test can only ask that its
    // own is among them.
    EXPECT_TRUE(source.programs().contains(ownProgram()));
    EXPECT_EQ(log.lines().size(), 1) << log.lines().join('\n').toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("Lost the connection to the X server")));
}

// Either WAYLAND_DISPLAY or a session type of "wayland" rules out following windows, even with a
// working DISPLAY. A missing session type does not. Only a display that was tried and could not be
// reached gives a warning; having none is silent.
TEST_F(X11ForegroundSourceTest, MakeForegroundSourceFollowsTheActiveWindowOnlyInAnX11Session) {
    const struct {
        QByteArray display, waylandDisplay, sessionType;
        ForegroundSource::Kind kind;
        const char *warning;
    } cases[] = {
        {display, {}, "x11", ForegroundSource::Kind::FrontWindow, nullptr},
        {display, {}, {}, ForegroundSource::Kind::FrontWindow, nullptr},
        // Under Wayland, DISPLAY names the compatibility server, which sees only X11 windows.
        {display, "wayland-0", {}, ForegroundSource::Kind::RunningPrograms, nullptr},
        {display, {}, "wayland", ForegroundSource::Kind::RunningPrograms, nullptr},
        {{}, {}, {}, ForegroundSource::Kind::RunningPrograms, nullptr},
        {":no-such-display",
         {},
         "x11",
         ForegroundSource::Kind::RunningPrograms,
         "Cannot connect to the X server"},
    };
    for (const auto &c : cases) {
        // Made anew for each row and undone at its end, so no row inherits variables from the one
        // before. An empty pair of braces is a null value and unsets the variable.
        const Environment session{{"DISPLAY", c.display},
                                  {"WAYLAND_DISPLAY", c.waylandDisplay},
                                  {"XDG_SESSION_TYPE", c.sessionType}};
        t3orb::test::CapturedLog log("t3orb.foreground");
        const auto source = t3orb::makeForegroundSource();
        EXPECT_EQ(source->kind(), c.kind)
            << c.display.constData() << " " << c.waylandDisplay.constData() << " "
            << c.sessionType.constData();
        if (c.warning)
            EXPECT_TRUE(log.contains(QString::fromUtf8(c.warning)));
        else
            EXPECT_TRUE(log.lines().isEmpty()) << log.lines().join('\n').toStdString();
    }
}

} // namespace
