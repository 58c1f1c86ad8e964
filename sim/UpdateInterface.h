#pragma once

#include "SimDevice.h"

#include <QPointer>

namespace t3orb::sim {

class VirtualMouse;

// The boot loader behind the wired mouse's second HID interface: a flash memory written sector
// by sector and packet by packet, and a restart that takes the new image only when its length
// and checksum agree with what the flash holds. Like the rest of the virtual mouse it reads the
// requests by their documented layout, independently of the program's update code.
//
// Requests are checked as the boot loader would: the report id and report length of the
// interface, each command's declared lengths, sector alignment and flash bounds. A request that
// fails a check is logged, counted and answered with the refusal code 0xEE in place of the
// command, so the program sees a wrong echo.
class UpdateInterface : public SimDevice {
    Q_OBJECT
public:
    // The interface the boot loader offers: the update interface proper (vendor page 0xFF06,
    // report 11, one byte ahead of the echo, 63 data bytes) or the older generic one (page 1,
    // usage 0, report 0, echo first, 64 data bytes).
    enum class Kind { Update, Fallback };

    static constexpr quint32 BaseAddress = 0x00010000;
    static constexpr int SectorSize = 4096;
    static constexpr int FlashSize = 128 * SectorSize;
    static constexpr quint8 Refused = 0xEE;

    UpdateInterface(VirtualMouse *mouse, Kind kind);

    Kind kind() const { return m_kind; }
    quint8 reportId() const { return m_kind == Kind::Update ? 11 : 0; }
    int echoOffset() const { return m_kind == Kind::Update ? 1 : 0; }
    int reportLength() const { return m_kind == Kind::Update ? 63 : 64; }

    const QByteArray &flash() const { return m_flash; }
    // The image the mouse runs since its last accepted restart; empty before.
    const QByteArray &image() const { return m_image; }
    int restarts() const { return m_restarts; }
    int refusedRestarts() const { return m_refusedRestarts; }
    int malformedRequests() const { return m_malformed; }

    // The boot loader's checksum of `length` flash bytes (from byte 256 on).
    static quint32 checksum(const QByteArray &bytes, qsizetype length);
    // A test image of `size` bytes whose header names `version` ("1.0.0"), so the mouse reports
    // that version once it runs it. The rest is a fixed pseudo-random pattern.
    static QByteArray makeImage(const QString &version, qsizetype size, quint32 seed = 1);

signals:
    // The boot loader accepted an image and the mouse starts it (a real mouse leaves the bus and
    // comes back as itself).
    void restarted();

private:
    QList<Report> receive(quint8 reportId, const QByteArray &data);
    Report reply(quint8 command) const;
    Report refuse(const QString &why);
    void restartWith(qsizetype length);

    QPointer<VirtualMouse> m_mouse;
    Kind m_kind;
    QByteArray m_flash;
    QByteArray m_image;
    int m_restarts = 0;
    int m_refusedRestarts = 0;
    int m_malformed = 0;
};

} // namespace t3orb::sim
