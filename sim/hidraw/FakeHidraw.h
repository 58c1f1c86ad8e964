#pragma once

#include "FakeSystem.h"
#include "HidrawFuse.h"
#include "UdevAnnouncer.h"

#include "sim/SimBackend.h"
#include "sim/VirtualMouse.h"

#include <QObject>

#include <memory>

namespace t3orb::sim::hidraw {

// Virtual mice plugged in as hidraw devices of the kernel: each HID interface of a mouse (the
// vendor interface, and on the cable the update interface) becomes a node /dev/hidrawN with its
// sysfs folders, so hidapi and libudev find and open it as they would the real mouse. What the
// program writes to a node reaches the virtual mouse; what the mouse answers comes back through
// read(). Needs the private namespace of enterPrivateDeviceNamespace().
//
// The mice live on the thread that made this object (it must run an event loop); the file
// system answers on a thread of its own, so the program may block in hidapi calls meanwhile.
class FakeHidraw : public QObject {
    Q_OBJECT
public:
    // Throws std::runtime_error with the reason when the nodes cannot be served.
    explicit FakeHidraw(QObject *parent = nullptr);
    ~FakeHidraw() override;

    // `mode`: who may open the nodes; a hidraw node without the udev rule is root's alone.
    void plug(const std::shared_ptr<VirtualMouse> &mouse, int mode = 0600);
    // The mouse goes away with all its interfaces, as when its cable is pulled.
    void unplug(const VirtualMouse &mouse);
    bool isPlugged(const VirtualMouse &mouse) const;

    // The node of a mouse's interface ("/dev/hidraw0"); empty when it is not plugged in.
    QString nodeOf(const SimDevice &device) const;
    // How many times the program holds the interface's node open now.
    int openCount(const SimDevice &device) const;

signals:
    // A mouse's nodes went away (also when the mouse vanished by itself).
    void mouseUnplugged(const t3orb::sim::VirtualMouse *mouse);

private:
    struct Interface {
        std::shared_ptr<SimDevice> device;
        int minor = 0;
        QByteArray devpath; // its folder below /sys
    };
    struct Plugged {
        std::shared_ptr<VirtualMouse> mouse;
        UsbDevice usb;
        QList<Interface> interfaces;
    };

    void removeNodes(const HidDevicePtr &device);
    void onOutputReport(int minor, quint8 reportId, const QByteArray &data);
    int freeMinor(const QList<Interface> &beingPlugged) const;
    const Interface *interfaceOf(const SimDevice &device) const;

    SimBackend m_deviceSide; // keeps the mice attached, so they answer
    std::unique_ptr<HidrawFuse> m_fuse;
    QString m_mountPoint;
    QList<Plugged> m_plugged;
    UdevAnnouncer m_announcer;
    int m_nextPort = 1;
    int m_nextHidSequence = 1;
};

} // namespace t3orb::sim::hidraw
