#pragma once

#include <QObject>

namespace t3orb::host {

// For the benches that time the program: the moment logged as "<what> at <ms>" (debug, category
// t3orb.host), in ms of the monotonic clock (CLOCK_MONOTONIC on Linux), on which the benches
// stamp the launch; the time of day would let a clock adjustment into the figures.
void logMoment(const char *what);

// For bench/startup: logs the moment "home card painted" once the first mouse's card on the home
// screen has been painted (the window's first paint may still say "Loading"). The program makes
// one only while the host's debug log is on.
class HomeCardProbe : public QObject {
    Q_OBJECT
public:
    explicit HomeCardProbe(QObject *parent);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool m_done = false;
};

} // namespace t3orb::host
