#pragma once

#include <QObject>

#include <memory>

namespace t3orb {

// Tells when a HID interface node appears or disappears, where the platform says so (udev on
// Linux). available() is false elsewhere; the backend then compares enumerations once a second.
class HotplugMonitor : public QObject {
    Q_OBJECT
public:
    HotplugMonitor();
    ~HotplugMonitor() override;

    bool available() const;

signals:
    void changed();

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace t3orb
