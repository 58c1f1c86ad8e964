#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

namespace t3orb {

class AppSession;
class DeviceContext;
class LocalStore;

// What the tray tells of the mouse while the window may be hidden: a tooltip with the mouse's
// battery and connection, a short notice when the mouse itself changes its DPI level or polling
// rate (its DPI button), which a setting turns off, and a notice when the battery falls to 15 %
// and again to 5 % (once each per discharge, never while it charges).
class TrayStatus : public QObject {
    Q_OBJECT
public:
    static constexpr int LowBattery = 15;
    static constexpr int VeryLowBattery = 5;
    // The stored setting: "0" turns the DPI and polling-rate notices off.
    static constexpr QLatin1StringView ChangeNoticesKey{"trayChangeNotices"};

    explicit TrayStatus(LocalStore &store, QObject *parent = nullptr);

    // Tells of the mouse of `session` from now on (the host's new session after a restart).
    void follow(AppSession &session);

    // "T3ORB · 80% · Wired Connection"; the product's name alone while no mouse is open.
    QString tooltip() const;
    bool changeNoticesOn() const;
    // False when the setting could not be stored (it then keeps its old value).
    bool setChangeNoticesOn(bool on);

signals:
    void tooltipChanged();
    void notice(const QString &title, const QString &text);

private:
    void mouseChangedItsStatus(bool dpiLevelChanged, bool reportRateChanged);
    void batteryChanged();

    LocalStore &m_store;
    QPointer<DeviceContext> m_context;
    bool m_warnedLow = false;
    bool m_warnedVeryLow = false;
};

} // namespace t3orb
