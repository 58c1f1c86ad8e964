#pragma once

#include <QWidget>

namespace t3orb {
class DeviceContext;
}

namespace t3orb::ui {

class BatteryView;
class ConnectionBadgeView;

// The right end of the settings tabs' row: the battery indicator, then the connection badge.
// Follows the device context's battery, charge flag and link, and the language. Each shows only
// once the mouse has told it: a made-up level or link would flash before the real one.
class DeviceStatusStrip : public QWidget {
    Q_OBJECT
public:
    explicit DeviceStatusStrip(DeviceContext &context, QWidget *parent = nullptr);

    BatteryView *battery() const { return m_battery; }
    ConnectionBadgeView *badge() const { return m_badge; }

private:
    void refresh();

    DeviceContext &m_context;
    BatteryView *m_battery;
    ConnectionBadgeView *m_badge;
};

} // namespace t3orb::ui
