#pragma once

#include "hid/HidBackend.h"
#include "hid/HidDevice.h"

#include <QHash>
#include <QStringList>
#include <QTextStream>

#include <deque>
#include <memory>

namespace t3orb::cli {

// The frames exchanged with the mice during one command: printed as they pass (--frames) and the
// last few kept for the diagnostic report.
class FrameLog {
public:
    static constexpr int Kept = 50;

    // `live`: where each frame is printed as it passes; null to only keep them.
    explicit FrameLog(QTextStream *live) : m_live(live) {}

    enum class Direction { ToMouse, FromMouse };
    void add(Direction direction, const QByteArray &data);
    // "> 09 01 …" for what went to the mouse, "< …" for what came back; oldest first.
    QStringList last() const { return {m_last.begin(), m_last.end()}; }

private:
    QTextStream *m_live;
    std::deque<QString> m_last;
};

// The platform's (or the virtual mice's) HID layer as one command sees it: only the mouse at one
// address when `--device` names it, and every frame through `log` when one is given.
class CliBackend : public HidBackend {
public:
    CliBackend(std::unique_ptr<HidBackend> inner, QString address, std::shared_ptr<FrameLog> log);

    HidDeviceList getDevices() override { return wrap(m_inner->getDevices()); }

protected:
    HidDeviceList attachedDevices() override { return wrap(m_inner->getDevices()); }

private:
    HidDeviceList wrap(const HidDeviceList &devices);
    HidDevicePtr wrap(const HidDevicePtr &device);

    std::unique_ptr<HidBackend> m_inner;
    QString m_address;
    std::shared_ptr<FrameLog> m_log;
    // One stand-in per device, so that the device keeps its identity across listings.
    QHash<const HidDevice *, HidDevicePtr> m_standIns;
};

// The address `--device` takes: the platform's path of a real mouse, "virtual" for a virtual one.
QString deviceAddress(const HidDevice &device);
// The operating system refuses this user the device (no udev rule applied to it yet).
bool lacksPermission(const HidDevice &device);

} // namespace t3orb::cli
