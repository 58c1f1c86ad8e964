/*
 * Drives the window in stages. A timer polls until a home card can be clicked, then until the
 * settings tabs exist, and selects the DPI tab. From there an application-wide event filter waits
 * for a paint inside those tabs once the mouse's configuration is there. Each flag only goes from
 * false to true, so no stage runs twice.
 */
#include "DpiScreenProbe.h"

#include "HomeCardProbe.h"
#include "HostLogging.h"
#include "RootView.h"

#include "context/DeviceContext.h"
#include "context/actions/RootScreenModel.h"
#include "home/ui/DeviceCard.h"
#include "home/ui/HomeScreen.h"
#include "settings/ui/SettingsTabs.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>

namespace t3orb::host {

DpiScreenProbe::DpiScreenProbe(RootView &root) : QObject(&root), m_root(root) {
    // Checked on every turn of the event loop until the screen is painted; cheap, and only
    // while probing.
    m_poll = new QTimer(this);
    connect(m_poll, &QTimer::timeout, this, &DpiScreenProbe::step);
    m_poll->start(1);
}

void DpiScreenProbe::step() {
    if (m_done)
        return;
    if (!m_clicked) {
        ui::HomeScreen *home = m_root.homeScreen();
        if (home && !home->cards().isEmpty()) {
            m_clicked = true;
            home->cards().first()->click();
        }
        return;
    }
    ui::SettingsTabs *tabs = m_root.settingsTabs();
    // The timer ticks on until the paint is seen; m_watching keeps later ticks from choosing the
    // tab again.
    if (!tabs || m_watching)
        return;
    tabs->chooseTab(QStringLiteral("mousedpi"));
    m_watching = true;
    qApp->installEventFilter(this);
}

bool DpiScreenProbe::eventFilter(QObject *watched, QEvent *event) {
    if (m_done || event->type() != QEvent::Paint)
        return false;
    ui::SettingsTabs *tabs = m_root.settingsTabs();
    auto *widget = qobject_cast<QWidget *>(watched);
    // Painted with the mouse's values only once they were read.
    if (tabs && widget && tabs->isAncestorOf(widget) && m_root.context() &&
        m_root.context()->mouseConfigInfo()) {
        m_done = true;
        m_poll->stop();
        qApp->removeEventFilter(this);
        // Queued because the filter runs before the widget handles its paint event.
        QTimer::singleShot(0, this, [] { logMoment("dpi screen painted"); });
    }
    return false;
}

} // namespace t3orb::host
