/*
 * Answers firmware update requests out of a flash kept in memory. Each request enters at
 * receive(), which checks report id and size, then acts on the command byte; erase and write
 * change m_flash, and the restart command compares its checksum with the flash before
 * restartWith() takes the image. A sector has to be erased before it is written, and written
 * before the restart, or the checksum will not agree. An accepted restart puts the image's version
 * into the VirtualMouse's state and then emits restarted(), which SimulatedMouse listens to.
 */
#include "UpdateInterface.h"

#include "SimLogging.h"
#include "VirtualMouse.h"

#include <QRandomGenerator>

#include <QRegularExpression>
#include <cstring>

namespace t3orb::sim {

namespace {

// Bytes past the end of `data` count as zero, so a short request yields a smaller value instead of
// reading out of range.
quint32 little(const QByteArray &data, int at, int bytes) {
    quint32 value = 0;
    for (int i = 0; i < bytes; ++i) {
        const int index = at + i;
        if (index < data.size())
            value |= quint32(quint8(data[index])) << (8 * i);
    }
    return value;
}

// Writes four bytes whatever the value, so `data` must already reach to `at` + 3.
void putLittle(QByteArray &data, int at, quint32 value) {
    for (int i = 0; i < 4; ++i)
        data[at + i] = char((value >> (8 * i)) & 0xFF);
}

// The image header's version text, "VERSION=x.y.z".
const QRegularExpression VersionTag(QStringLiteral("VERSION=(\\d)\\.(\\d)\\.(\\d)"));
constexpr int HeaderSize = 256;

// The mouse's version digits "105" as the 32-bit value the boot loader reports: 0x00010005.
quint32 versionValue(const QString &digits) {
    // Digits missing at the end count as 0. "099" gives 0x00000909: one byte for each digit, the
    // first one highest.
    quint32 value = 0;
    for (int i = 0; i < 3; ++i)
        value = (value << 8) | quint32(i < digits.size() ? digits[i].digitValue() & 0xFF : 0);
    return value;
}

} // namespace

UpdateInterface::UpdateInterface(VirtualMouse *mouse, Kind kind)
    : SimDevice(Identity{mouse->vendorId(), mouse->productId(), mouse->productName(),
                         QList<HidCollection>{kind == Kind::Update ? HidCollection{0xFF06, 0x02}
                                                                   : HidCollection{0x01, 0x00}}}),
      m_mouse(mouse), m_kind(kind), m_flash(FlashSize, 0) {
    // echoOffset() depends on m_kind, so this has to follow the initializers.
    setEchoOffset(echoOffset());
    // The firmware the mouse left the factory with: anything but erased flash, so an image
    // written without erasing first comes out wrong.
    // A cheap generator: half a megabyte is made for every virtual mouse, also for each call of
    // the command line.
    quint64 state = 0xF1A5F1A5F1A5F1A5ULL;
    // An xorshift64* generator: the state must not start at zero, or it would stay there. The
    // fixed start gives every mouse the same flash, and FlashSize is a multiple of 8, so no tail
    // is left unfilled.
    for (qsizetype at = 0; at + 8 <= m_flash.size(); at += 8) {
        state ^= state >> 12;
        state ^= state << 25;
        state ^= state >> 27;
        const quint64 word = state * 0x2545F4914F6CDD1DULL;
        std::memcpy(m_flash.data() + at, &word, sizeof word);
    }
    setResponder([this](quint8 id, const QByteArray &data) { return receive(id, data); });
}

// A table-driven sum that starts behind the 256 header bytes, so the version text there has no
// influence on it. It stops at `length` or at the end of `bytes`, whichever comes first.
quint32 UpdateInterface::checksum(const QByteArray &bytes, qsizetype length) {
    static const auto table = [] {
        std::array<quint32, 256> t{};
        for (quint32 n = 0; n < 256; ++n) {
            quint32 c = n;
            for (int k = 0; k < 8; ++k)
                c = (c >> 1) ^ ((c & 1) ? 0xEDB88320u : 0);
            t[n] = c;
        }
        return t;
    }();
    // The boot loader's register is a signed 32-bit number divided (not shifted) by 256.
    qint32 reg = 0;
    for (qsizetype i = HeaderSize; i < length && i < bytes.size(); ++i) {
        // Division rounds towards zero, which matters once the register is negative: -1 / 256 is 0
        // where a shift would give -1, and that picks another table entry.
        const qint32 high = reg / 256;
        // The table index comes from bits 8 to 15 of the register, not from its top byte. The left
        // shift is done unsigned, so it cannot overflow a signed number.
        reg = qint32(quint32(reg) << 8) ^ qint32(table[(quint32(high) ^ quint8(bytes[i])) & 0xFF]);
    }
    return quint32(reg);
}

// The same seed gives the same bytes. The tag overwrites the start of the pattern without changing
// the size, and is cut when `size` is shorter.
QByteArray UpdateInterface::makeImage(const QString &version, qsizetype size, quint32 seed) {
    QByteArray image(size, 0);
    QRandomGenerator pattern(seed);
    for (char &byte : image)
        byte = char(pattern.bounded(256));
    const QByteArray tag = QStringLiteral("T3ORB VERSION=%1\n").arg(version).toLatin1();
    image.replace(0, std::min(tag.size(), size), tag.left(size));
    return image;
}

// On the Update kind the report id takes byte 0 and moves the echo to byte 1; on the other kind
// the echo is byte 0.
Report UpdateInterface::reply(quint8 command) const {
    Report r(reportLength(), 0);
    if (echoOffset() > 0)
        r[0] = char(reportId());
    r[echoOffset()] = char(command);
    return r;
}

Report UpdateInterface::refuse(const QString &why) {
    ++m_malformed;
    qCWarning(lcSim).noquote() << "update interface refused a request:" << why;
    return reply(Refused);
}

QList<Report> UpdateInterface::receive(quint8 reportId, const QByteArray &data) {
    if (reportId != this->reportId())
        return {refuse(QStringLiteral("report id %1").arg(reportId))};
    if (data.size() != reportLength())
        return {refuse(
            QStringLiteral("%1 data bytes instead of %2").arg(data.size()).arg(reportLength()))};
    const quint8 command = quint8(data[0]);
    const quint32 declared = little(data, 1, 2);
    // 4 on the Update kind, 3 on the Fallback kind. Requests have no such shift: their command is
    // at offset 0 on both.
    const int valueAt = 3 + echoOffset(); // data offset of a reply's 32-bit value
    Report r = reply(command);
    switch (command) {
    case 0x01:
        putLittle(r, valueAt, BaseAddress);
        return {r};
    case 0x02:
        if (quint8(data[1]) != 0x06)
            return {refuse(QStringLiteral("version request without 0x06"))};
        putLittle(r, valueAt, m_mouse ? versionValue(m_mouse->state().firmwareVersion) : 0);
        return {r};
    case 0x03: {
        const quint32 address = little(data, 3, 4);
        // The lower bound is tested first because the subtraction is unsigned and would wrap for
        // an address below the base.
        if (declared != 6 || address < BaseAddress || (address - BaseAddress) % SectorSize != 0 ||
            address - BaseAddress >= quint32(FlashSize))
            return {refuse(QStringLiteral("erase of 0x%1").arg(address, 0, 16))};
        m_flash.replace(int(address - BaseAddress), SectorSize, QByteArray(SectorSize, char(0xFF)));
        return {r};
    }
    case 0x05: {
        const quint32 address = little(data, 3, 4);
        const quint32 payload = little(data, 7, 2);
        // Nine header bytes precede the payload, so at most 54 bytes fit a 63-byte report and 55 a
        // 64-byte one. That bound also keeps the unsigned sum of offset and payload from wrapping.
        if (declared != payload + 9 || 9 + qsizetype(payload) > data.size() ||
            address < BaseAddress || address - BaseAddress + payload > quint32(FlashSize))
            return {refuse(QStringLiteral("write of %1 bytes (packet %2) at 0x%3 in %4 data bytes")
                               .arg(payload)
                               .arg(declared)
                               .arg(address, 0, 16)
                               .arg(data.size()))};
        // Flash programming only clears bits: an unerased sector keeps what was there.
        const int at = int(address - BaseAddress);
        // Writing 0x5A over an erased 0xFF leaves 0x5A, but over 0x0F it leaves 0x0A.
        for (quint32 i = 0; i < payload; ++i)
            m_flash[at + int(i)] = char(quint8(m_flash[at + int(i)]) & quint8(data[9 + int(i)]));
        return {r};
    }
    case 0x09: {
        if (declared != 8)
            return {refuse(QStringLiteral("restart declaring %1 bytes").arg(declared))};
        const quint32 length = little(data, 3, 4);
        const quint32 sum = little(data, 7, 4);
        // A failure here is counted as a refused restart and not as a malformed request, though
        // the program gets the same refusal code.
        if (length == 0 || length > quint32(FlashSize) || checksum(m_flash, length) != sum) {
            ++m_refusedRestarts;
            qCWarning(lcSim).noquote()
                << "restart refused: length" << length << "checksum" << Qt::hex << sum
                << "flash has" << checksum(m_flash, std::min<quint32>(length, FlashSize));
            return {reply(Refused)};
        }
        // The signal goes out before this reply is returned, so a listener that unplugs the mouse
        // has to put that off, as SimulatedMouse does with a timer of 0 ms.
        restartWith(length);
        return {r};
    }
    default:
        return {
            refuse(QStringLiteral("unknown command 0x%1").arg(command, 2, 16, QLatin1Char('0')))};
    }
}

void UpdateInterface::restartWith(qsizetype length) {
    m_image = m_flash.left(length);
    ++m_restarts;
    // "VERSION=1.0.5" becomes "105". Without a match, as with "1.10.0", the mouse keeps its old
    // version though the image is taken.
    const auto match = VersionTag.match(QString::fromLatin1(m_image.left(HeaderSize)));
    if (match.hasMatch() && m_mouse)
        m_mouse->state().firmwareVersion =
            match.captured(1) + match.captured(2) + match.captured(3);
    qCInfo(lcSim).noquote() << "update accepted:" << length << "bytes, now running version"
                            << (m_mouse ? m_mouse->state().firmwareVersion : QString());
    // Emitted last, so that listeners already see the new image, count and version.
    emit restarted();
}

} // namespace t3orb::sim
