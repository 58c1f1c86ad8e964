/*
 * Builds the private view of the system in which fake hidraw nodes live.
 * enterPrivateDeviceNamespace() comes first and before other threads start: it makes a mount
 * namespace, puts an empty tmpfs at /sys and lays an overlay over /dev, and its outcome is kept
 * for later callers to ask. After that, addSysfsNode() writes the folders, attribute files and
 * links of one interface, and removeSysfsDevice() takes away those of a whole mouse. With udev
 * messages on, the process also gets its own network namespace and a private /run.
 */
#include "FakeSystem.h"

#include <QList>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sched.h>
#include <sstream>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace t3orb::sim::hidraw {

namespace fs = std::filesystem;

namespace {

// Empty means the namespace is ready. It starts with a reason, so that a caller who skipped
// enterPrivateDeviceNamespace() is refused too.
std::optional<QString> s_unavailable = QStringLiteral("the private device namespace was not made");
// Becomes true only once /run is private, which keeps setUdevDaemonRunning() from touching the
// machine's own /run.
bool s_udevMessages = false;

// Reads errno, so it must come directly after the call that failed.
QString failure(const char *what) {
    return QStringLiteral("%1: %2").arg(QString::fromLatin1(what),
                                        QString::fromLocal8Bit(std::strerror(errno)));
}

void writeFile(const fs::path &path, const QByteArray &content) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(content.constData(), content.size());
}

// Pads to four digits but does not cut longer values: 0x105 gives "0105", 0xab gives "00AB".
QByteArray hex4(int value) {
    return QByteArray::number(value, 16).rightJustified(4, '0').toUpper();
}

// The folder shared by all interfaces of a mouse; port 1 gives /sys/devices/t3orb/usb1/1-1.
fs::path usbFolder(const UsbDevice &usb) {
    return fs::path("/sys/devices/t3orb/usb1") / ("1-" + std::to_string(usb.port));
}

// The mounts below `target` (not `target` itself), outermost first.
QList<std::string> mountsBelow(const std::string &target) {
    QList<std::string> found;
    std::ifstream table("/proc/self/mountinfo");
    std::string line;
    while (std::getline(table, line)) {
        // id parent major:minor root mount-point ...
        std::istringstream fields(line);
        std::string id, parent, number, root, point;
        fields >> id >> parent >> number >> root >> point;
        // Comparing with the slash included keeps out neighbours that merely begin alike: for
        // "/dev", "/dev/pts" passes and "/devel" does not.
        if (point.size() <= target.size() + 1 || point.compare(0, target.size() + 1, target + "/"))
            continue;
        // A mount inside one already found is skipped, since the recursive bind in overlay()
        // carries it along. This counts on the table listing the outer mount first.
        const bool inner = std::any_of(found.begin(), found.end(), [&](const std::string &outer) {
            return point.compare(0, outer.size() + 1, outer + "/") == 0;
        });
        if (!inner && !found.contains(point))
            found.append(point);
    }
    return found;
}

// Puts a private overlay on `target`: changes land in a layer of our own, what is there stays
// visible below, and the file systems mounted inside it are carried over.
std::optional<QString> overlay(const std::string &target) {
    const fs::path scratch(ScratchFolder);
    const std::string name = fs::path(target).filename().string();
    std::error_code error;
    // Both folders lie in the same scratch folder because overlayfs wants its upper and work
    // directories on one file system.
    const fs::path upper = scratch / (name + "-upper"), work = scratch / (name + "-work");
    fs::create_directories(upper, error);
    fs::create_directories(work, error);
    // An overlay shows the lower file system without the mounts inside it, so /dev/pts, for one,
    // would appear empty. Those mounts are bound aside first and moved back on top afterwards.
    QList<std::pair<std::string, fs::path>> carried;
    for (const std::string &inner : mountsBelow(target)) {
        const fs::path kept = scratch / "keep" / (name + std::to_string(carried.size()));
        fs::create_directories(kept, error);
        // Only mounts that could be bound are remembered for the move back; the list's size also
        // numbers the folders, as in "dev0" and "dev1".
        if (::mount(inner.c_str(), kept.c_str(), nullptr, MS_BIND | MS_REC, nullptr) == 0)
            carried.append({inner, kept});
    }
    const std::string options =
        "lowerdir=" + target + ",upperdir=" + upper.string() + ",workdir=" + work.string();
    if (::mount(("t3orb-" + name).c_str(), target.c_str(), "overlay", 0, options.c_str()) != 0)
        return failure(("mounting an overlay at " + target + " failed").c_str());
    // The kernel refuses to move a mount whose parent is shared, so this depends on enter() having
    // made the mounts private.
    for (const auto &[inner, kept] : carried)
        ::mount(kept.c_str(), inner.c_str(), nullptr, MS_MOVE, nullptr);
    return std::nullopt;
}

// The order matters: the checks come before anything is changed, and the mounts are made private
// before the first new one. A step that fails ends the setup with its reason, and the steps before
// it stay in effect.
std::optional<QString> enter(const NamespaceOptions &options) {
    if (::geteuid() != 0)
        return QStringLiteral("fake hidraw devices need root (mounts in a private namespace)");
    if (::access("/dev/fuse", R_OK | W_OK) != 0)
        return failure("/dev/fuse is not usable");
    // Applies to the calling thread and the threads and processes it starts later; a thread
    // already running would keep the machine's view.
    if (::unshare(CLONE_NEWNS) != 0)
        return failure("a private mount namespace was refused");
    // A new namespace still passes mounts on to the old one where they are shared, as systemd sets
    // them up; without this the tmpfs on /sys would reach the whole machine.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return failure("making the mounts private failed");
    // An overlay over sysfs is refused; an empty tmpfs in its place is accepted by libudev
    // once told not to insist on sysfs.
    if (::mount("t3orb-sysfs", "/sys", "tmpfs", 0, "mode=0755") != 0)
        return failure("mounting a tmpfs at /sys failed");
    const fs::path scratch(ScratchFolder);
    std::error_code error;
    for (const char *folder : {"keep", "nodes"})
        fs::create_directories(scratch / folder, error);
    // addSysfsNode() places links in class/hidraw and dev/char without creating those folders, and
    // its errors there are ignored, so they must exist beforehand.
    for (const char *folder :
         {"class/hidraw", "dev/char", "bus/usb/devices", "bus/hid/devices", "devices/t3orb/usb1"})
        fs::create_directories(fs::path("/sys") / folder, error);
    // /dev as an overlay: new entries land in the private upper layer, the machine's nodes
    // stay reachable below.
    if (const std::optional<QString> refused = overlay("/dev"))
        return refused;
    if (options.udevMessages) {
        // Device events of our own, heard by no one outside: a network namespace of this
        // process's own, and the udev daemon's mark in a private /run (libudev's monitor hears
        // nothing while the daemon seems not to run).
        if (::unshare(CLONE_NEWNET) != 0)
            return failure("a private network namespace was refused");
        if (const std::optional<QString> refused = overlay("/run"))
            return refused;
        // Must be set before the next call, which does nothing while it is false.
        s_udevMessages = true;
        setUdevDaemonRunning(true);
    }
    ::setenv("SYSTEMD_DEVICE_VERIFY_SYSFS", "0", 1);
    return std::nullopt;
}

} // namespace

// Keeps the outcome, so a later FakeHidraw throws with the same reason that was returned here.
std::optional<QString> enterPrivateDeviceNamespace(NamespaceOptions options) {
    s_unavailable = enter(options);
    return s_unavailable;
}

bool udevMessagesAvailable() {
    return s_udevMessages;
}

// Does nothing unless the namespace was entered with udevMessages.
void setUdevDaemonRunning(bool running) {
    if (!s_udevMessages)
        return;
    std::error_code error;
    const fs::path control("/run/udev/control");
    if (running) {
        fs::create_directories(control.parent_path(), error);
        writeFile(control, {});
    } else {
        // In the overlay this only hides the file; the machine's own control file in the lower
        // layer stays.
        fs::remove(control, error);
    }
}

std::optional<QString> privateNamespaceUnavailable() {
    return s_unavailable;
}

// Called once for each interface and builds the chain from USB device over USB interface and HID
// device to hidraw node. A second interface of the same mouse writes the device's files again with
// the same content. Folders that cannot be created throw; links that cannot be made are passed
// over.
QByteArray addSysfsNode(const UsbDevice &usb, int interfaceNumber, int hidSequence,
                        const NodeIdentity &node, const QString &nodeFile) {
    const fs::path device = usbFolder(usb);
    fs::create_directories(device);
    // The numbers in PRODUCT are not padded, unlike those in the attribute files below: 0x0105 is
    // "105" here and "0105" in bcdDevice.
    writeFile(device / "uevent",
              "DEVTYPE=usb_device\nPRODUCT=" + QByteArray::number(usb.vendorId, 16) + "/" +
                  QByteArray::number(usb.productId, 16) + "/" +
                  QByteArray::number(usb.bcdDevice, 16) + "\n");
    writeFile(device / "manufacturer", usb.manufacturer + "\n");
    writeFile(device / "product", usb.product + "\n");
    writeFile(device / "idVendor", hex4(usb.vendorId).toLower() + "\n");
    writeFile(device / "idProduct", hex4(usb.productId).toLower() + "\n");
    writeFile(device / "bcdDevice", hex4(usb.bcdDevice) + "\n");
    std::error_code error;
    // For a mouse's second interface this link exists already; the error is swallowed and the
    // first link stays.
    fs::create_directory_symlink("/sys/bus/usb", device / "subsystem", error);

    // Port, configuration and interface: port 1 with interface 0 gives "1-1:1.0".
    const std::string interfaceName =
        "1-" + std::to_string(usb.port) + ":1." + std::to_string(interfaceNumber);
    const fs::path interface = device / interfaceName;
    fs::create_directories(interface);
    writeFile(interface / "uevent", "DEVTYPE=usb_interface\nDRIVER=usbhid\nINTERFACE=3/0/0\n");
    writeFile(interface / "bInterfaceNumber",
              QByteArray::number(interfaceNumber).rightJustified(2, '0') + "\n");
    fs::create_directory_symlink("/sys/bus/usb", interface / "subsystem", error);

    // 0003 is the USB bus type. The sequence number, in hexadecimal, tells apart devices with
    // equal ids: the tenth ends in ".000A".
    const QByteArray hidName =
        "0003:" + hex4(usb.vendorId) + ":" + hex4(usb.productId) + "." + hex4(hidSequence);
    const fs::path hid = interface / hidName.toStdString();
    fs::create_directories(hid);
    // HID_ID and MODALIAS carry ids of eight digits, hence the four zeros before each four-digit
    // id.
    writeFile(hid / "uevent", "DRIVER=hid-generic\nHID_ID=0003:0000" + hex4(usb.vendorId) +
                                  ":0000" + hex4(usb.productId) + "\nHID_NAME=" + node.name +
                                  "\nHID_PHYS=" + node.phys + "\nHID_UNIQ=" + node.uniq +
                                  "\nMODALIAS=hid:b0003g0001v0000" + hex4(usb.vendorId) + "p0000" +
                                  hex4(usb.productId) + "\n");
    writeFile(hid / "report_descriptor", node.reportDescriptor);
    fs::create_directory_symlink("/sys/bus/hid", hid / "subsystem", error);

    const std::string name = "hidraw" + std::to_string(node.minor);
    const fs::path raw = hid / "hidraw" / name;
    fs::create_directories(raw);
    const QByteArray number =
        QByteArray::number(HidrawMajor) + ":" + QByteArray::number(node.minor);
    writeFile(raw / "uevent", "MAJOR=" + QByteArray::number(HidrawMajor) +
                                  "\nMINOR=" + QByteArray::number(node.minor) +
                                  "\nDEVNAME=" + QByteArray::fromStdString(name) + "\n");
    // The fstat() and stat() replacements in FakeNodeStat.cpp read this file to give the fake node
    // its device number, so it must keep the form "major:minor".
    writeFile(raw / "dev", number + "\n");
    fs::create_directory_symlink("/sys/class/hidraw", raw / "subsystem", error);
    // The links tie both directions together: from the node up to its HID device, and down to the
    // node by name from the class folder and by number from dev/char.
    fs::create_directory_symlink(hid, raw / "device", error);
    fs::create_directory_symlink(raw, fs::path("/sys/class/hidraw") / name, error);
    fs::create_directory_symlink(raw, fs::path("/sys/dev/char") / number.toStdString(), error);

    const fs::path entry = fs::path("/dev") / name;
    // The machine may have a node of this name showing through the overlay, and a symlink cannot
    // replace an existing entry. The removal stays in the private layer.
    fs::remove(entry, error);
    fs::create_symlink(nodeFile.toStdString(), entry, error);
    // Drops the leading "/sys", as udev events name a device by its path below it:
    // "/devices/t3orb/usb1/1-1/...".
    return QByteArray::fromStdString(raw.string()).mid(int(std::strlen("/sys")));
}

// The entries in /dev, class/hidraw and dev/char lie outside the device's folder and are removed
// one by one, so `minors` must name every interface or its links would be left dangling. Entries
// already gone are no error.
void removeSysfsDevice(const UsbDevice &usb, const QList<int> &minors) {
    std::error_code error;
    for (int minor : minors) {
        const std::string name = "hidraw" + std::to_string(minor);
        fs::remove(fs::path("/dev") / name, error);
        fs::remove(fs::path("/sys/class/hidraw") / name, error);
        fs::remove(fs::path("/sys/dev/char") /
                       (std::to_string(HidrawMajor) + ":" + std::to_string(minor)),
                   error);
    }
    // Takes all interfaces at once. Links inside, such as "subsystem", are deleted without being
    // followed, so the shared bus and class folders stay.
    fs::remove_all(usbFolder(usb), error);
}

} // namespace t3orb::sim::hidraw
