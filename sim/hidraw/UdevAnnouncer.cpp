/*
 * Builds messages in the form libudev's monitors expect, a binary header followed by
 * NUL-terminated KEY=value properties, and multicasts them on a netlink socket. The constructor
 * opens that socket only where private udev messages are available; otherwise it stays at -1 and
 * announce() does nothing.
 */
#include "UdevAnnouncer.h"

#include "FakeSystem.h"

#include <QtEndian>

#include <cstring>
#include <linux/netlink.h>
#include <sys/socket.h>
#include <unistd.h>

namespace t3orb::sim::hidraw {

namespace {

constexpr unsigned UdevGroup = 2; // the daemon's messages; 1 is the kernel's
constexpr quint32 Magic = 0xFEEDCAFE;

// The header libudev's monitors read (and filter on, in the socket) before the properties.
struct Header {
    // Seven letters and the terminating zero fill the 8 bytes; with eight 32-bit fields after them
    // the header takes 40 bytes, which is also where the properties begin.
    char prefix[8] = "libudev";
    quint32 magic = 0;
    quint32 headerSize = 0;
    quint32 propertiesOffset = 0;
    quint32 propertiesLength = 0;
    quint32 subsystemHash = 0;
    quint32 devtypeHash = 0;
    quint32 tagBloomHigh = 0;
    quint32 tagBloomLow = 0;
};

// MurmurHash2 with seed 0: how the monitor's socket filter recognises a subsystem.
quint32 murmurHash2(const QByteArray &key) {
    constexpr quint32 m = 0x5bd1e995;
    quint32 h = quint32(key.size());
    const auto *data = reinterpret_cast<const unsigned char *>(key.constData());
    qsizetype length = key.size();
    // Takes four bytes at a time, then the remainder below: "hidraw" is one round for "hidr" and
    // then case 2 for "aw".
    for (; length >= 4; data += 4, length -= 4) {
        quint32 k = qFromLittleEndian<quint32>(data);
        k *= m;
        k ^= k >> 24;
        k *= m;
        h *= m;
        h ^= k;
    }
    switch (length) {
    case 3:
        h ^= quint32(data[2]) << 16;
        [[fallthrough]];
    case 2:
        h ^= quint32(data[1]) << 8;
        [[fallthrough]];
    case 1:
        h ^= data[0];
        h *= m;
    }
    h ^= h >> 13;
    h *= m;
    h ^= h >> 15;
    return h;
}

} // namespace

UdevAnnouncer::UdevAnnouncer() {
    if (!udevMessagesAvailable())
        return;
    m_socket = ::socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC, NETLINK_KOBJECT_UEVENT);
    if (m_socket < 0)
        return;
    // The port id is left at 0, so the kernel picks a free one.
    sockaddr_nl self{};
    self.nl_family = AF_NETLINK;
    if (::bind(m_socket, reinterpret_cast<sockaddr *>(&self), sizeof self) != 0) {
        ::close(m_socket);
        m_socket = -1;
    }
}

UdevAnnouncer::~UdevAnnouncer() {
    if (m_socket >= 0)
        ::close(m_socket);
}

void UdevAnnouncer::announce(const QByteArray &action, const QByteArray &devpath, int major,
                             int minor) {
    if (m_socket < 0)
        return;
    // The last path part, such as hidraw3; without a slash, lastIndexOf() gives -1 and the whole
    // path is used.
    const QByteArray name = devpath.mid(devpath.lastIndexOf('/') + 1);
    QByteArray properties;
    for (const QByteArray &property :
         {"ACTION=" + action, "DEVPATH=" + devpath, QByteArray("SUBSYSTEM=hidraw"),
          "DEVNAME=/dev/" + name, "MAJOR=" + QByteArray::number(major),
          "MINOR=" + QByteArray::number(minor), "SEQNUM=" + QByteArray::number(++m_sequence)})
        properties += property + '\0';
    Header header;
    // The magic number and the hash travel in big-endian order, while the sizes and offsets stay
    // in the machine's own.
    header.magic = qToBigEndian(Magic);
    header.headerSize = sizeof header;
    header.propertiesOffset = sizeof header;
    header.propertiesLength = quint32(properties.size());
    header.subsystemHash = qToBigEndian(murmurHash2("hidraw"));
    QByteArray message(reinterpret_cast<const char *>(&header), sizeof header);
    message += properties;
    sockaddr_nl group{};
    group.nl_family = AF_NETLINK;
    group.nl_groups = UdevGroup;
    ::sendto(m_socket, message.constData(), size_t(message.size()), 0,
             reinterpret_cast<sockaddr *>(&group), sizeof group);
}

} // namespace t3orb::sim::hidraw
