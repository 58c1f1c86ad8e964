#pragma once

#include "ForegroundSource.h"

#include <QSocketNotifier>

#include <cstdint>
#include <memory>

struct xcb_connection_t;

namespace t3orb {

class RunningProgramsSource;

// The program of the window the window manager made active, on the X display named by DISPLAY.
// It keeps a connection of its own to the X server and wakes only when the root window's
// _NET_ACTIVE_WINDOW changes. Should the connection break, it says so once and turns into a
// running-programs source.
class X11ForegroundSource : public ForegroundSource {
    Q_OBJECT
public:
    explicit X11ForegroundSource(QObject *parent = nullptr);
    ~X11ForegroundSource() override;

    // Whether the connection was made; without it the source has turned to the running programs.
    bool connected() const { return m_connection != nullptr; }

    Kind kind() const override;
    QStringList programs() const override;

private:
    void readEvents();
    void update();
    QString activeProgram();
    std::uint32_t activeWindow();
    qint64 processOfWindow(std::uint32_t window);
    void closeConnection();
    void fallBack();

    xcb_connection_t *m_connection = nullptr;
    std::uint32_t m_root = 0;
    std::uint32_t m_activeWindowAtom = 0;
    std::uint32_t m_pidAtom = 0;
    std::unique_ptr<QSocketNotifier> m_notifier;
    QString m_program;
    std::unique_ptr<RunningProgramsSource> m_fallback;
};

} // namespace t3orb
