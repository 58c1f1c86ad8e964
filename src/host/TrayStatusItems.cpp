/*
 * Joins the tray status to the tray icon in both directions. Its tooltip and notices reach the
 * icon through signals, while a checkable menu item sends the person's choice back. The item is
 * made anew with each menu and reads its tick from the status, which alone holds the setting.
 */
#include "TrayStatusItems.h"

#include "TrayIcon.h"

#include "context/actions/TrayStatus.h"
#include "i18n/Translator.h"

#include <QAction>
#include <QMenu>
#include <QSignalBlocker>

namespace t3orb::host {

namespace {
constexpr int NoticeMs = 3000;
} // namespace

void showTrayStatus(TrayIcon &tray, TrayStatus &status, Translator &translator) {
    QSystemTrayIcon &icon = tray.trayIcon();
    // The signal reports only later changes, so the present tooltip is set by hand first.
    icon.setToolTip(status.tooltip());
    QObject::connect(&status, &TrayStatus::tooltipChanged, &icon,
                     [&icon, &status] { icon.setToolTip(status.tooltip()); });
    QObject::connect(&status, &TrayStatus::notice, &icon,
                     [&icon](const QString &title, const QString &text) {
                         icon.showMessage(title, text, QSystemTrayIcon::Information, NoticeMs);
                     });
    tray.addExtraItems([&status, &translator](QMenu &menu) {
        QAction *item = menu.addAction(translator.t(QStringLiteral("trayChangeNotices")));
        item->setObjectName(QStringLiteral("trayChangeNotices"));
        item->setCheckable(true);
        item->setChecked(status.changeNoticesOn());
        QObject::connect(item, &QAction::toggled, &status, [&status, item](bool on) {
            // Not stored: the tick shows what still holds.
            if (!status.setChangeNoticesOn(on)) {
                // Blocked so that undoing the tick does not run this handler again with the
                // opposite value.
                const QSignalBlocker quiet(item);
                item->setChecked(!on);
            }
        });
    });
}

} // namespace t3orb::host
