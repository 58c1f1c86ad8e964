#pragma once

#include "HidrawFuse.h"

#include <QString>

#include <optional>

namespace t3orb::sim::hidraw {

// The character-device major number the fake hidraw nodes report.
inline constexpr int HidrawMajor = 240;

// Where the fake nodes' files, and the upper layer of /dev, live inside the private /sys.
inline constexpr const char *ScratchFolder = "/sys/.t3orb";

// Makes this process's own view of /sys and /dev, in which fake hidraw nodes can be made
// without touching the machine: a private mount namespace, an empty /sys (a tmpfs that will
// hold the fake device tree) and /dev as an overlay whose changes stay private. Must run before
// any thread starts (the kernel refuses a new mount namespace to a process with threads). Sets
// SYSTEMD_DEVICE_VERIFY_SYSFS=0, without which libudev refuses a device tree that is not sysfs.
// Returns why it cannot be done (not root, no /dev/fuse, the kernel refuses), or nothing.
struct NamespaceOptions {
    // Also a private network namespace and /run, in which the fake devices' arrival and
    // removal are announced as udev announces them, and the udev daemon seems to run.
    bool udevMessages = false;
};
std::optional<QString> enterPrivateDeviceNamespace(NamespaceOptions options = {});

// Whether device events can be sent here (see NamespaceOptions::udevMessages).
bool udevMessagesAvailable();
// Makes the udev daemon seem to run or not, which decides whether libudev's monitor listens.
// Only where udevMessagesAvailable().
void setUdevDaemonRunning(bool running);

// Whether enterPrivateDeviceNamespace() succeeded in this process, and why not.
std::optional<QString> privateNamespaceUnavailable();

// The USB device that holds one or more HID interfaces.
struct UsbDevice {
    int port = 1; // 1-<port> in the USB tree
    quint16 vendorId = 0;
    quint16 productId = 0;
    quint16 bcdDevice = 0x0100;
    QByteArray manufacturer;
    QByteArray product;
};

// Writes the sysfs folders of one hidraw node below its USB device and interface, with the
// class and dev links that libudev follows, and the /dev entry that points at the node's file.
// Returns the node's folder below /sys (its DEVPATH).
QByteArray addSysfsNode(const UsbDevice &usb, int interfaceNumber, int hidSequence,
                        const NodeIdentity &node, const QString &nodeFile);
// Removes the USB device's folders and every link to its nodes.
void removeSysfsDevice(const UsbDevice &usb, const QList<int> &minors);

} // namespace t3orb::sim::hidraw
