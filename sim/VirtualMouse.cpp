/*
 * Plays the mouse's side of a 64-byte request and reply protocol, with m_state as the single
 * record behind it. A request goes from receive(), which has headerFault() check the header, to
 * answer(), which reads or changes the state and builds the reply. The DPI button and the send
 * methods push reports nobody asked for, built from the same state where they carry any. Macro
 * blocks gather in a staging copy until a commit moves them to the memory that macroEvents()
 * decodes. saveState() and loadState() carry the state across runs and from one link to another.
 */
#include "VirtualMouse.h"

#include "SimLogging.h"
#include "UpdateInterface.h"

#include <nlohmann/json.hpp>

#include <array>

namespace t3orb::sim {

namespace {

constexpr quint8 Request = 0x55;
constexpr int Payload = 8; // data offset of the first payload byte

// An offset outside the data reads as zero. This lets answer() work on requests cut short, such as
// the two bytes that sendBattery() hands it.
quint8 byteAt(const QByteArray &data, int offset) {
    return offset >= 0 && offset < data.size() ? static_cast<quint8>(data[offset]) : 0;
}

// 1600 (0x0640) is stored as 40 06. Both bytes must already exist in `bytes`.
void putLittleEndian(QByteArray &bytes, int offset, int value) {
    bytes[offset] = char(value & 0xFF);
    bytes[offset + 1] = char((value >> 8) & 0xFF);
}

int littleEndian(const QByteArray &bytes, int offset) {
    return byteAt(bytes, offset) | (byteAt(bytes, offset + 1) << 8);
}

// Setting offsets inside the stored payload (data offset − 8).
constexpr int LightingAt = 9 - Payload;
constexpr int RateAt = 10 - Payload;
constexpr int CountAt = 11 - Payload;
constexpr int LevelAt = 12 - Payload;
// Six two-byte values start here and fill bytes 5 to 16 of the record.
constexpr int FirstDpiAt = 13 - Payload;

char versionDigit(const QString &version, int i) {
    return i < version.size() ? version[i].toLatin1() : '0';
}

constexpr quint8 MacroData = 0x0D;
constexpr quint8 MacroCommit = 0x10;
// What a 64-byte report leaves after its 8 header bytes.
constexpr int MaxBlockLength = 56;

// The length byte (offset 4) of every command the firmware knows. Macro data blocks carry
// their payload size there instead.
struct CommandLayout {
    quint8 command;
    quint8 length;
};
// The 0 for MacroData is a placeholder that headerFault() replaces after its own range check. A
// command missing here counts as malformed even if answer() handles it.
constexpr std::array<CommandLayout, 12> Commands{{{0x03, 0x00},
                                                  {0x04, 0x00},
                                                  {0x08, 0x2C},
                                                  {0x09, 0x2C},
                                                  {MacroData, 0},
                                                  {0x0E, 0x2E},
                                                  {0x0F, 0x2F},
                                                  {MacroCommit, 0x00},
                                                  {0x21, 0x03},
                                                  {0x30, 0x2E},
                                                  {0x52, 0x00},
                                                  {0xED, 0x00}}};

QString hexByte(int value) {
    return QStringLiteral("0x%1").arg(value, 2, 16, QLatin1Char('0'));
}

// What is wrong with a request's header, by the frame layout: 0x55, the command, 0x01, then
// offsets 3 to 7 zero except the length byte, the macro block's checksum, length, address and
// 0x01, and the commit's 0x22 and 0x05. Empty when nothing is. The macro block's checksum is
// not the header's business: a block that fails it is refused like a real mouse does.
QString headerFault(quint8 reportId, const QByteArray &data) {
    if (reportId != 0)
        return QStringLiteral("report id %1 instead of 0").arg(reportId);
    if (data.size() != 64)
        return QStringLiteral("%1 data bytes instead of 64").arg(data.size());
    if (byteAt(data, 0) != Request)
        return QStringLiteral("marker %1 instead of 0x55").arg(hexByte(byteAt(data, 0)));
    const quint8 command = byteAt(data, 1);
    const auto layout = std::find_if(Commands.begin(), Commands.end(),
                                     [&](const CommandLayout &c) { return c.command == command; });
    if (layout == Commands.end())
        return QStringLiteral("unknown command %1").arg(hexByte(command));
    // What the eight header bytes should be. Bytes a macro block may choose freely are copied from
    // the request below, so that they compare equal.
    std::array<int, 8> expected{Request, command, 0x01, 0x00, layout->length, 0x00, 0x00, 0x00};
    if (command == MacroData) {
        const int length = byteAt(data, 4);
        if (length < 1 || length > MaxBlockLength)
            return QStringLiteral("macro block length %1 outside 1..56").arg(length);
        expected[3] = byteAt(data, 3); // checksum
        expected[4] = length;
        expected[5] = byteAt(data, 5); // address
        expected[6] = byteAt(data, 6);
        expected[7] = 0x01;
    } else if (command == MacroCommit) {
        expected[3] = 0x22;
        expected[7] = 0x05;
    }
    // Offsets 0 and 1 were settled above. Only the first mismatch is reported.
    for (int offset = 2; offset < 8; ++offset) {
        if (byteAt(data, offset) != expected[offset])
            return QStringLiteral("offset %1 is %2 instead of %3 for command %4")
                .arg(offset)
                .arg(hexByte(byteAt(data, offset)), hexByte(expected[offset]), hexByte(command));
    }
    return {};
}

} // namespace

// The indexes into config are report offsets less 8, so the same numbers serve as in the settings
// request. Fields not set here keep the defaults of State.
VirtualMouse::State VirtualMouse::factoryState() {
    State s;
    s.config[RateAt] = 4; // 1000 Hz
    s.config[CountAt] = 6;
    s.config[LevelAt] = 2; // 1600 DPI
    const int dpis[] = {800, 1600, 2400, 3200, 6400, 26000};
    for (int i = 0; i < 6; ++i)
        putLittleEndian(s.config, FirstDpiAt + 2 * i, dpis[i]);
    s.config[49 - Payload] = 1;    // lift-off 1 mm
    s.config[51 - Payload] = 8;    // 8 ms debounce
    s.config[52 - Payload] = 3;    // sleep after 3 minutes
    s.config[54 - Payload] = 0x11; // wake by moving, lights off while moving
    // Eight records of four bytes, one to a line.
    s.buttons = QByteArray::fromHex("20010000"
                                    "20020000"
                                    "20040000"
                                    "20080000"
                                    "20100000"
                                    "21550000"
                                    "21380100"
                                    "2138ff00");
    return s;
}

// The link decides vendor id and product name, and both are fixed for the life of the object. This
// is why SimulatedMouse makes a new mouse when the link changes.
VirtualMouse::VirtualMouse(Link link, UpdatePort port)
    : SimDevice(Identity{link == Link::Cable ? CableVendorId : ReceiverVendorId, ProductId,
                         link == Link::Cable ? QStringLiteral("T3ORB Wired")
                                             : QStringLiteral("T3ORB 2.4G Receiver"),
                         QList<HidCollection>{{0x01, 0x02}, {0xFF01, 0x10}}}) {
    setResponder(
        [this](quint8 reportId, const QByteArray &data) { return receive(reportId, data); });
    // Behind the receiver there is no update interface, so m_update stays empty and callers have
    // to test for that.
    if (link == Link::Cable && port != UpdatePort::None) {
        // UpdateInterface reads the ids and name from this mouse in its constructor, so it can
        // only be made once the SimDevice part is complete.
        m_update = std::make_shared<UpdateInterface>(this, port == UpdatePort::Update
                                                               ? UpdateInterface::Kind::Update
                                                               : UpdateInterface::Kind::Fallback);
        addInterface(m_update);
    }
}

// These getters read the raw settings record and keep no copy, so a settings write, a lighting
// command or the DPI button shows up in them at once.
int VirtualMouse::dpiLevel() const {
    return byteAt(m_state.config, LevelAt);
}
int VirtualMouse::dpiCount() const {
    return byteAt(m_state.config, CountAt);
}
int VirtualMouse::reportRateCode() const {
    return byteAt(m_state.config, RateAt);
}
int VirtualMouse::lightingEffect() const {
    return byteAt(m_state.config, LightingAt);
}
// Levels count from 1: level 2 is read from record bytes 7 and 8. A level outside 1 to 6 gives 0.
int VirtualMouse::dpiValue(int level) const {
    return level >= 1 && level <= 6 ? littleEndian(m_state.config, FirstDpiAt + 2 * (level - 1))
                                    : 0;
}

// A level outside 1 to 6 changes nothing.
void VirtualMouse::setDpiValue(int level, int value) {
    if (level >= 1 && level <= 6)
        putLittleEndian(m_state.config, FirstDpiAt + 2 * (level - 1), value);
}

Report VirtualMouse::reply(quint8 command) const {
    Report r(64, 0);
    r[0] = char(0xAA);
    r[1] = char(command);
    return r;
}

// A faulty header is always counted and logged, but only strict mode leaves the request
// unanswered. Otherwise answer() still tries it and may change the state.
QList<Report> VirtualMouse::receive(quint8 reportId, const QByteArray &data) {
    const QString fault = headerFault(reportId, data);
    if (!fault.isEmpty()) {
        ++m_malformedFrames;
        qCWarning(lcSim).noquote() << "malformed request" << data.left(8).toHex(' ') << "-" << fault
                                   << (m_strict ? "(refused)" : "");
        if (m_strict)
            return {};
    }
    return answer(reportId, data);
}

// Carries out the request and returns one report, or an empty list for no answer. sendBattery()
// and sendOnline() call it directly, which keeps their shortened requests out of the malformed
// count.
QList<Report> VirtualMouse::answer(quint8 reportId, const QByteArray &data) {
    // Tested again here because without strict mode receive() passes on requests that failed the
    // header check.
    if (reportId != 0 || byteAt(data, 0) != Request)
        return {};
    const quint8 command = byteAt(data, 1);
    Report r = reply(command);
    switch (command) {
    case 0x03: // firmware version
        // The digits are sent as characters: version "099" fills offsets 23 to 25 with '0', '9',
        // '9'.
        for (int i = 0; i < 3; ++i)
            r[23 + i] = versionDigit(m_state.firmwareVersion, i);
        break;
    case 0x04: { // receiver version, from offset 2
        // 62 bytes are all that is left from offset 2; a longer text would make the report outgrow
        // its 64 bytes.
        const QByteArray text = m_state.receiverVersion.toLatin1().left(62);
        r.replace(2, text.size(), text);
        break;
    }
    case 0x08: // button table
        r.replace(Payload, m_state.buttons.size(), m_state.buttons);
        break;
    case 0x09: // button table write: the mouse keeps as many records as it has buttons
        // A short request is filled up with zeros, so the table keeps its length and the reply to
        // 0x08 its layout.
        m_state.buttons = data.mid(Payload, qsizetype{4} * ButtonCount)
                              .leftJustified(qsizetype{4} * ButtonCount, 0);
        break;
    case 0x0D: { // macro data block
        const int length = byteAt(data, 4);
        const int address = littleEndian(data, 5);
        // The checksum covers length, both address bytes, byte 7 and the payload, and only its low
        // 8 bits count. With length 4, address 0x0100, byte 7 as 0x01 and payload 01 02 03 04 it
        // is 4 + 0 + 1 + 1 + 10 = 0x10.
        int sum = length + byteAt(data, 5) + byteAt(data, 6) + byteAt(data, 7);
        for (int i = 0; i < length; ++i)
            sum += byteAt(data, Payload + i);
        // A block must lie inside the staging memory and within a single bank. The - 1 lets it end
        // exactly on a bank's last byte.
        const bool fits = length >= 1 && length <= 56 &&
                          address + length <= m_state.macroStaging.size() &&
                          address / MacroBankSize == (address + length - 1) / MacroBankSize;
        const bool valid = fits && byteAt(data, 7) == 0x01 && (sum & 0xFF) == byteAt(data, 3);
        if (valid) {
            m_state.macroStaging.replace(address, length, data.mid(Payload, length));
        } else {
            // Staging stays as it was, and the sender learns of the refusal only from the code at
            // offset 8. A wrong byte 7 is reported as 1 too.
            ++m_rejectedBlocks;
            r[Payload] = char(fits ? 1 : 2); // 1 bad checksum, 2 out of bounds
        }
        break;
    }
    case 0x0E: // settings
        r.replace(Payload, m_state.config.size(), m_state.config);
        break;
    case 0x0F: // settings write, offsets 8..54; the rest stays zero
        // 47 bytes are offsets 8 to 54. Padding to 56 keeps each setting's offset valid after a
        // short request.
        m_state.config = data.mid(Payload, 47).leftJustified(56, 0);
        break;
    case 0x10: // macro commit
        // A commit without these two bytes is still echoed but copies nothing. Staging survives a
        // commit, so a later upload needs to send only the blocks that differ.
        if (byteAt(data, 3) == 0x22 && byteAt(data, 7) == 0x05) {
            m_state.macroMemory = m_state.macroStaging;
            ++m_commits;
        }
        break;
    case 0x21: // lighting effect: the one the settings record carries
        // Offset 10 of the request holds the effect. It goes into the settings record, so the next
        // settings read returns it.
        m_state.config[LightingAt] = char(byteAt(data, 10));
        break;
    case 0x30: // battery
        r[8] = char(m_state.battery);
        r[9] = char(m_state.charging ? 1 : 0);
        break;
    case 0x52: { // device id, then the firmware version digits
        // The id may fill offsets 9 to 22; 14 bytes is the most that leaves the version digits at
        // 23 alone.
        const QByteArray id = m_state.deviceId.toLatin1().left(14);
        r[8] = char(id.isEmpty() ? 0 : 1);
        r.replace(9, id.size(), id);
        for (int i = 0; i < 3; ++i)
            r[23 + i] = versionDigit(m_state.firmwareVersion, i);
        break;
    }
    case 0xED: // online state behind the receiver
        r[8] = char(m_state.online ? 2 : 1);
        r[9] = char(m_state.mouseStatus);
        break;
    default:
        return {}; // commands the firmware does not know go unanswered
    }
    return {r};
}

// The DPI level and rate code as they stand now, under 0xFA, which is not a command the mouse
// answers.
Report VirtualMouse::statusReport() const {
    Report r = reply(0xFA);
    r[8] = 0x01;
    r[9] = char(dpiLevel());
    r[10] = char(reportRateCode());
    return r;
}

void VirtualMouse::pressDpiButton() {
    // A stored count of 0 is taken as 1, since the remainder below would otherwise divide by zero.
    const int count = std::max(1, dpiCount());
    // Levels count from 1 and wrap after the last: with six levels, 2 becomes 3 and 6 becomes 1.
    m_state.config[LevelAt] = char(dpiLevel() % count + 1);
    pushReport(statusReport());
}

void VirtualMouse::sendBattery() {
    // Going through answer() gives the pushed report the same layout as the reply to a battery
    // request.
    pushReport(answer(0, QByteArray::fromHex("5530")).value(0));
}

void VirtualMouse::sendOnline() {
    pushReport(answer(0, QByteArray::fromHex("55ed")).value(0));
}

void VirtualMouse::sendPairing() {
    // Unlike the replies, this report starts with 0x13 and takes nothing from the state.
    Report r(64, 0);
    r[0] = 0x13;
    r[1] = char(0xE2);
    pushReport(r);
}

// Each bank starts with a table of two-byte offsets, one for each slot and relative to the bank's
// start, where 0 means no macro. The events follow from that offset, four bytes each, up to one
// marked as last. Only committed memory is read, so blocks still in staging do not show.
QList<VirtualMouse::MacroEvent> VirtualMouse::macroEvents(int slot, int bank) const {
    QList<MacroEvent> events;
    const int base = MacroBankSize * bank;
    int at = littleEndian(m_state.macroMemory, base + 2 * slot);
    if (at == 0)
        return events;
    // A whole event must fit before the end of the bank, so a macro without a last mark stops
    // there and does not run into the next bank.
    for (; base + at + 4 <= base + MacroBankSize; at += 4) {
        const int b0 = byteAt(m_state.macroMemory, base + at);
        const int b1 = byteAt(m_state.macroMemory, base + at + 1);
        const int b2 = byteAt(m_state.macroMemory, base + at + 2);
        const int b3 = byteAt(m_state.macroMemory, base + at + 3);
        MacroEvent e;
        // Byte 2 holds the kind in its low six bits, then press and last: 0xC6 is kind 6, pressed,
        // and the last event.
        e.kind = b2 & 0x3F;
        e.press = b2 & 0x40;
        e.last = b2 & 0x80;
        if (e.kind == 6) {
            // For this kind the top two bits of byte 1 are the signs of dx and dy, which leaves 14
            // bits for the delay. Bytes 10 40 and a byte 3 of 23 (hex) give delay 16, dx -2, dy 3.
            e.delay = b0 | ((b1 & 0x3F) << 8);
            e.dx = (b3 >> 4) * ((b1 & 0x40) ? -1 : 1);
            e.dy = (b3 & 0x0F) * ((b1 & 0x80) ? -1 : 1);
        } else {
            e.delay = b0 | (b1 << 8);
            e.code = b3;
        }
        // An empty event is left out of the list, but its last mark below still ends the macro.
        if (e.kind != 0) // the shared empty event plays nothing
            events.append(e);
        if (e.last)
            break;
    }
    return events;
}

// Keys keep the order they are added in, so an unchanged state gives the same bytes;
// SimulatedMouse::save() relies on this to skip needless writes. Macro blocks not yet committed
// are not saved.
QByteArray VirtualMouse::saveState() const {
    nlohmann::ordered_json j;
    j["config"] = m_state.config.toHex().toStdString();
    j["buttons"] = m_state.buttons.toHex().toStdString();
    j["macroMemory"] = m_state.macroMemory.toHex().toStdString();
    j["battery"] = m_state.battery;
    j["charging"] = m_state.charging;
    j["deviceId"] = m_state.deviceId.toStdString();
    j["firmwareVersion"] = m_state.firmwareVersion.toStdString();
    j["receiverVersion"] = m_state.receiverVersion.toStdString();
    j["online"] = m_state.online;
    j["mouseStatus"] = m_state.mouseStatus;
    if (faults().silent)
        j["silent"] = true;
    return QByteArray::fromStdString(j.dump(2));
}

// Takes the state whole or not at all: on failure the mouse stays as it was. Keys that are absent
// keep their current values, so a file with only a few of them is accepted.
bool VirtualMouse::loadState(const QByteArray &json, QString *error) {
    // With exceptions turned off, broken JSON yields a discarded value, which the object test
    // below catches as well.
    const auto j = nlohmann::ordered_json::parse(json.toStdString(), nullptr, false);
    if (!j.is_object()) {
        if (error)
            *error = QStringLiteral("the virtual mouse state is not a JSON object");
        return false;
    }
    // The work is done on a copy, because a value of the wrong type can throw after others were
    // already read.
    State s = m_state;
    bool silent = false;
    try {
        auto bytes = [&](const char *name, QByteArray &into) {
            if (!j.contains(name))
                return;
            const QByteArray value =
                QByteArray::fromHex(QByteArray::fromStdString(j.at(name).get<std::string>()));
            // Cut or padded to the length the field already has, since the fixed offsets used
            // elsewhere depend on it.
            into = value.left(into.size()).leftJustified(into.size(), 0);
        };
        bytes("config", s.config);
        bytes("buttons", s.buttons);
        bytes("macroMemory", s.macroMemory);
        // Staging starts equal to the committed memory; otherwise a commit after a partial upload
        // would bring back stale bytes.
        s.macroStaging = s.macroMemory;
        // A separate lighting key counts only when there is no settings record, which carries the
        // effect itself.
        if (!j.contains("config") && j.contains("lightingEffect"))
            s.config[LightingAt] = char(j.at("lightingEffect").get<int>());
        s.battery = j.value("battery", s.battery);
        s.charging = j.value("charging", s.charging);
        s.deviceId = QString::fromStdString(j.value("deviceId", s.deviceId.toStdString()));
        s.firmwareVersion =
            QString::fromStdString(j.value("firmwareVersion", s.firmwareVersion.toStdString()));
        s.receiverVersion =
            QString::fromStdString(j.value("receiverVersion", s.receiverVersion.toStdString()));
        s.online = j.value("online", s.online);
        s.mouseStatus = j.value("mouseStatus", s.mouseStatus);
        // A mouse that never answers, for scripts and tests of the time-outs.
        silent = j.value("silent", false);
    } catch (const std::exception &e) {
        // `error` may be null: plugIn() passes none.
        if (error)
            *error = QStringLiteral("the virtual mouse state is broken: %1")
                         .arg(QString::fromUtf8(e.what()));
        return false;
    }
    // Reached only once every value was read. A file without "silent" makes a silent mouse answer
    // again.
    m_state = s;
    faults().silent = silent;
    return true;
}

} // namespace t3orb::sim
