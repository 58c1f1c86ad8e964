/*
 * Serves virtual mice as hidraw nodes: plugging one attaches it to the simulated backend, then
 * gives each of its interfaces a minor number, a file in the FUSE mount and a sysfs folder, and
 * announces them. Reports written to a node arrive on the file system's thread and are queued to
 * onOutputReport() on the mice's thread; reports from a mouse go straight to the node through its
 * input handler. Removal has one path, removeNodes(), which runs when the backend says a device is
 * gone, whether unplug() asked for it or the mouse left by itself.
 */
#include "FakeHidraw.h"

#include "ReportDescriptors.h"

#include "sim/UpdateInterface.h"

#include <QDir>

#include <stdexcept>

namespace t3orb::sim::hidraw {

namespace {

// Numbers the mount folders: the first object mounts at nodes/1, the next at nodes/2, and no
// number comes back within the process.
int s_instances = 0;

// Describes one interface as the kernel would. Port 1 and interface 0 give the physical path
// "usb-t3orb-1/input0".
NodeIdentity identityFor(const SimDevice &device, int minor, int port, int interfaceNumber) {
    NodeIdentity identity;
    identity.minor = minor;
    identity.vendorId = quint16(device.vendorId());
    identity.productId = quint16(device.productId());
    identity.name = device.productName().toUtf8();
    identity.phys =
        "usb-t3orb-" + QByteArray::number(port) + "/input" + QByteArray::number(interfaceNumber);
    // The device's type picks the descriptor. A vendor interface keeps the default input report id
    // of NodeIdentity, as only an update interface sets its own here.
    if (const auto *update = dynamic_cast<const UpdateInterface *>(&device)) {
        const bool proper = update->kind() == UpdateInterface::Kind::Update;
        identity.reportDescriptor =
            proper ? updateInterfaceDescriptor() : fallbackUpdateDescriptor();
        identity.inputReportId = update->reportId();
    } else {
        identity.reportDescriptor = vendorInterfaceDescriptor();
    }
    return identity;
}

} // namespace

FakeHidraw::FakeHidraw(QObject *parent) : QObject(parent) {
    // The reason is set from the start of the program, so this throws unless
    // enterPrivateDeviceNamespace() has succeeded before.
    if (const std::optional<QString> reason = privateNamespaceUnavailable())
        throw std::runtime_error(reason->toStdString());
    m_mountPoint =
        QStringLiteral("%1/nodes/%2").arg(QLatin1String(ScratchFolder)).arg(++s_instances);
    QDir().mkpath(m_mountPoint);
    // The callback gets its data by value and the queued call copies it again, so nothing refers
    // to the file system thread's buffers once the write returns.
    m_fuse = std::make_unique<HidrawFuse>(
        m_mountPoint, [this](int minor, quint8 reportId, QByteArray data) {
            // From the file system's thread to the mice's, in the order written.
            QMetaObject::invokeMethod(
                this, [this, minor, reportId, data] { onOutputReport(minor, reportId, data); },
                Qt::QueuedConnection);
        });
    connect(&m_deviceSide, &HidBackend::deviceDisconnected, this,
            [this](const HidDevicePtr &device) { removeNodes(device); });
}

FakeHidraw::~FakeHidraw() {
    // Each pass must shorten the list: unplug() makes the backend report the device, and
    // removeNodes() drops its entry. If that signal were delivered later, this loop would not end.
    while (!m_plugged.isEmpty())
        unplug(*m_plugged.first().mouse);
    m_fuse.reset();
}

void FakeHidraw::plug(const std::shared_ptr<VirtualMouse> &mouse, int mode) {
    // A second plug of the same mouse changes nothing, not even the mode of its nodes.
    if (isPlugged(*mouse))
        return;
    Plugged plugged;
    plugged.mouse = mouse;
    plugged.usb.port = m_nextPort++;
    plugged.usb.vendorId = quint16(mouse->vendorId());
    plugged.usb.productId = quint16(mouse->productId());
    // The version digits are read as hexadecimal because bcdDevice is binary-coded: "105" becomes
    // 0x0105, not decimal 105.
    plugged.usb.bcdDevice = quint16(mouse->state().firmwareVersion.toInt(nullptr, 16));
    plugged.usb.manufacturer = "FERRONIX";
    plugged.usb.product = mouse->productName().toUtf8();
    m_deviceSide.plug(mouse);

    // The position in this list is the USB interface number: the mouse itself is 0, its further
    // interfaces count from 1.
    QList<std::shared_ptr<SimDevice>> devices{mouse};
    devices += mouse->interfaces();
    for (int number = 0; number < devices.size(); ++number) {
        const std::shared_ptr<SimDevice> &device = devices[number];
        // This mouse is not in m_plugged yet, so its earlier interfaces are passed along;
        // otherwise its second interface would get the same minor as its first.
        const int minor = freeMinor(plugged.interfaces);
        NodeIdentity identity = identityFor(*device, minor, plugged.usb.port, number);
        identity.mode = mode;
        device->open();
        HidrawFuse *fuse = m_fuse.get();
        device->setInputReportHandler(
            [fuse, minor](const Report &report) { fuse->deliverInput(minor, report); });
        m_fuse->addNode(identity);
        // The HID sequence number grows with each interface and is not reused, so a mouse plugged
        // in again gets a new HID folder name even on a reused minor.
        const QByteArray devpath = addSysfsNode(plugged.usb, number, m_nextHidSequence++, identity,
                                                m_fuse->filePath(minor));
        plugged.interfaces.append({device, minor, devpath});
    }
    // Recorded before the events go out, and with the folders of all interfaces in place, so a
    // listener acting on the first event finds the whole mouse.
    m_plugged.append(plugged);
    for (const Interface &interface : std::as_const(m_plugged.last().interfaces))
        m_announcer.announce("add", interface.devpath, HidrawMajor, interface.minor);
}

void FakeHidraw::unplug(const VirtualMouse &mouse) {
    // The device side says so, and removeNodes() takes the nodes away.
    m_deviceSide.unplug(&mouse);
}

// Takes away the files, then the sysfs folders, then sends the events, so a listener finds the
// nodes already gone. A device without an entry is ignored.
void FakeHidraw::removeNodes(const HidDevicePtr &device) {
    for (qsizetype i = 0; i < m_plugged.size(); ++i) {
        const Plugged &plugged = m_plugged[i];
        if (plugged.mouse != device)
            continue;
        QList<int> minors;
        for (const Interface &interface : plugged.interfaces) {
            m_fuse->removeNode(interface.minor);
            minors.append(interface.minor);
        }
        removeSysfsDevice(plugged.usb, minors);
        for (const Interface &interface : plugged.interfaces)
            m_announcer.announce("remove", interface.devpath, HidrawMajor, interface.minor);
        // Taken now because `plugged` refers into the list and is invalid after removeAt().
        const VirtualMouse *mouse = plugged.mouse.get();
        m_plugged.removeAt(i);
        // Sent after the entry is gone, so a slot that asks isPlugged() gets false.
        emit mouseUnplugged(mouse);
        return;
    }
}

// Compares addresses, not ids, so two mice of the same model count as two.
bool FakeHidraw::isPlugged(const VirtualMouse &mouse) const {
    return std::any_of(m_plugged.begin(), m_plugged.end(),
                       [&](const Plugged &p) { return p.mouse.get() == &mouse; });
}

// The result points into m_plugged and holds only until that list changes.
const FakeHidraw::Interface *FakeHidraw::interfaceOf(const SimDevice &device) const {
    for (const Plugged &plugged : m_plugged) {
        for (const Interface &interface : plugged.interfaces) {
            if (interface.device.get() == &device)
                return &interface;
        }
    }
    return nullptr;
}

QString FakeHidraw::nodeOf(const SimDevice &device) const {
    const Interface *interface = interfaceOf(device);
    return interface ? QStringLiteral("/dev/hidraw%1").arg(interface->minor) : QString();
}

int FakeHidraw::openCount(const SimDevice &device) const {
    const Interface *interface = interfaceOf(device);
    return interface ? m_fuse->openCount(interface->minor) : 0;
}

// Runs later than the write that caused it; if no interface has this minor by then, the report is
// dropped.
void FakeHidraw::onOutputReport(int minor, quint8 reportId, const QByteArray &data) {
    for (const Plugged &plugged : std::as_const(m_plugged)) {
        for (const Interface &interface : plugged.interfaces) {
            if (interface.minor != minor)
                continue;
            const std::shared_ptr<SimDevice> device = interface.device; // it may unplug itself
            try {
                // This can end in removeNodes(), which changes m_plugged, so the function returns
                // right afterwards instead of going on with the loops.
                device->sendReport(reportId, data);
            } catch (const HidError &) {
                // The mouse went away on this report; its nodes are gone with it.
            }
            return;
        }
    }
}

// Minors are reused: with 0, 1 and 2 taken, unplugging the mouse on 0 and 1 makes the next
// interface 0 again.
int FakeHidraw::freeMinor(const QList<Interface> &beingPlugged) const {
    // The lowest number no node has, as the kernel gives them.
    for (int minor = 0;; ++minor) {
        bool used = false;
        for (const Interface &interface : beingPlugged)
            used = used || interface.minor == minor;
        for (const Plugged &plugged : m_plugged) {
            for (const Interface &interface : plugged.interfaces)
                used = used || interface.minor == minor;
        }
        if (!used)
            return minor;
    }
}

} // namespace t3orb::sim::hidraw
