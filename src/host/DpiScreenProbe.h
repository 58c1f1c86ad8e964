#pragma once

#include <QObject>

class QTimer;

namespace t3orb::host {

class RootView;

// For bench/startup: opens the first mouse on the home screen, shows its DPI screen and logs
// "dpi screen painted at <ms>" (on the monotonic clock, as logMoment logs) once that screen has
// been painted with the mouse's values. The program makes one only when T3ORB_PROBE_DPI_SCREEN is
// set.
class DpiScreenProbe : public QObject {
    Q_OBJECT
public:
    explicit DpiScreenProbe(RootView &root);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void step();

    RootView &m_root;
    QTimer *m_poll;
    bool m_clicked = false;
    bool m_watching = false;
    bool m_done = false;
};

} // namespace t3orb::host
