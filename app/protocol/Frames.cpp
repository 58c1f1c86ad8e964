/*
 * Builds request frames and reads replies as plain data, without touching a device. The builders
 * start from request(), which fills the header, and then set their own bytes through at(). The
 * decoders first check marker and command with isReplyTo() and return nothing for a foreign reply.
 * Each write and decode pair must use the same offsets and conversions, or settings change on a
 * round trip.
 */
#include "Frames.h"

namespace t3orb::frames {

namespace {

// One entry for the report id and 64 for the data bytes.
constexpr std::size_t FrameEntries = 65;

// Low byte first: 1600 is 0x0640 and is stored as 0x40, 0x06.
void putWord(CommandList &frame, int offset, int value) {
    at(frame, offset) = value & 0xFF;
    at(frame, offset + 1) = (value >> 8) & 0xFF;
}

// The inverse of putWord(): 0x40, 0x06 gives 6 * 256 + 64 = 1600.
int word(const Report &reply, int offset) {
    return reportByte(reply, offset + 1) * 256 + reportByte(reply, offset);
}

// Both ends are included, hence the + 1. Zero bytes become characters too and do not end the text.
QString bytesAsText(const Report &report, int from, int to) {
    QString text;
    text.reserve(to - from + 1);
    for (int i = from; i <= to; ++i)
        text.append(QChar(reportByte(report, i)));
    return text;
}

// White space as the id is trimmed: not zero bytes, but the no-break character 0xA0.
bool isIdWhiteSpace(QChar c) {
    const char16_t u = c.unicode();
    return u == 0x20 || (u >= 0x09 && u <= 0x0D) || u == 0xA0;
}

} // namespace

// Data byte 3 stays zero here; the macro frames fill it in afterwards.
CommandList request(quint8 command, quint8 length) {
    CommandList frame(FrameEntries, 0);
    at(frame, 0) = RequestMarker;
    at(frame, 1) = command;
    at(frame, 2) = 0x01;
    at(frame, 4) = length;
    return frame;
}

bool isReplyTo(const Report &reply, quint8 command) {
    return reply.size() >= 2 && reportByte(reply, 0) == ReplyMarker &&
           reportByte(reply, 1) == command;
}

bool answersRequest(const CommandList &request, const Report &reply) {
    // Indexes the raw list, where the report id comes first: marker at 1 and command at 2, one
    // more than their data offsets.
    if (request.size() < 3 || request[1] != RequestMarker)
        return true; // not a frame of this protocol: nothing to match it by
    return isReplyTo(reply, quint8(request[2]));
}

CommandList configWrite(const MouseConfig &c) {
    CommandList frame = request(command::SetConfig, 0x2F);
    at(frame, 9) = c.lighting_effect;
    // The rate and the DPI index count from 0 in MouseConfig and from 1 in the frame.
    // decodeConfig() takes the 1 off again.
    at(frame, 10) = c.report_rate + 1;
    at(frame, 11) = c.dpi_count;
    at(frame, 12) = c.dpi_index + 1;
    // Six words of two bytes fill offsets 13 to 24.
    for (int level = 0; level < 6; ++level)
        putWord(frame, 13 + 2 * level, c.dpiValue(level));
    at(frame, 48) = c.scroll_flag;
    at(frame, 49) = c.lod_value;
    at(frame, 50) = c.sensor_flag;
    at(frame, 51) = c.key_respond;
    at(frame, 52) = c.sleep_light;
    at(frame, 53) = c.highspeed_mode;
    // Two flags share one byte: wake-up 1 and move light 2 give 0x12. A move light value above 15
    // would spill into the upper half.
    at(frame, 54) = (c.wakeup_flag << 4) | c.move_light_flag;
    return frame;
}

std::optional<MouseConfig> decodeConfig(const Report &reply) {
    if (!isReplyTo(reply, command::GetConfig))
        return std::nullopt;
    MouseConfig c;
    c.lighting_effect = reportByte(reply, 9);
    c.report_rate = reportByte(reply, 10) - 1;
    c.dpi_count = reportByte(reply, 11);
    c.dpi_flag = reportByte(reply, 11);
    c.dpi_index = reportByte(reply, 12) - 1;
    for (int level = 0; level < 6; ++level)
        c.setDpiValue(level, word(reply, 13 + 2 * level));
    c.scroll_flag = reportByte(reply, 48);
    c.lod_value = reportByte(reply, 49);
    c.sensor_flag = reportByte(reply, 50);
    c.key_respond = reportByte(reply, 51);
    c.sleep_light = reportByte(reply, 52);
    c.highspeed_mode = reportByte(reply, 53);
    // Splits the shared byte again: 0x12 gives 1 and 2.
    c.wakeup_flag = reportByte(reply, 54) >> 4;
    c.move_light_flag = reportByte(reply, 54) & 0x0F;
    return c;
}

CommandList lightWrite(int effect) {
    CommandList frame = request(command::Light, 0x03);
    at(frame, 10) = effect;
    return frame;
}

CommandList keysWrite(const MouseKeyList &keys) {
    CommandList frame = request(command::SetKeys, 0x2C);
    // The limit keeps the writes inside the frame: record 13 starts at 8 + 4 * 13 = 60 and ends at
    // 63, the last data byte.
    for (int i = 0; i < keys.size() && i < MaxKeyRecords; ++i) {
        const int offset = PayloadOffset + 4 * i;
        at(frame, offset) = keys[i].type;
        at(frame, offset + 1) = keys[i].code1;
        at(frame, offset + 2) = keys[i].code2;
        at(frame, offset + 3) = keys[i].code3;
    }
    return frame;
}

std::optional<MouseKeyList> decodeKeys(const Report &reply, int count) {
    if (!isReplyTo(reply, command::GetKeys))
        return std::nullopt;
    MouseKeyList keys;
    // Returns at most 14 records, even for a larger count. Each key takes its position in the
    // reply as its first two members; a count of zero gives an empty list.
    for (int t = 0; t < count && t < MaxKeyRecords; ++t) {
        const int offset = PayloadOffset + 4 * t;
        keys.append(MouseKey{t,
                             t,
                             {},
                             {},
                             reportByte(reply, offset),
                             reportByte(reply, offset + 1),
                             reportByte(reply, offset + 2),
                             reportByte(reply, offset + 3)});
    }
    return keys;
}

QString versionText(const Report &report) {
    QStringList parts;
    for (int offset : {23, 24, 25}) {
        const quint8 byte = reportByte(report, offset);
        // The bytes are characters, so '1', '0', '4' reads "1.0.4".
        parts.append(byte >= '0' && byte <= '9' ? QString(QChar(byte)) : QStringLiteral("0"));
    }
    return parts.join(u'.');
}

QString dongleVersionText(const Report &report) {
    return bytesAsText(report, 2, 63);
}

std::optional<QString> deviceIdText(const Report &reply) {
    if (!isReplyTo(reply, command::DeviceId) || reportByte(reply, 8) == 0)
        return std::nullopt;
    QString id = bytesAsText(reply, 9, 22);
    // An id made only of white space ends as an empty string, not as nothing: the second loop
    // stops where the first one did.
    qsizetype begin = 0, end = id.size();
    while (begin < end && isIdWhiteSpace(id[begin]))
        ++begin;
    while (end > begin && isIdWhiteSpace(id[end - 1]))
        --end;
    return id.mid(begin, end - begin);
}

QString deviceIdLogText(const Report &reply) {
    return bytesAsText(reply, 9, 32);
}

CommandList macroDataWrite(const QByteArray &block, int address) {
    CommandList frame = request(command::MacroData, static_cast<quint8>(block.size()));
    const int low = address & 0xFF;
    const int high = (address >> 8) & 0xFF;
    // The sum covers the length, both address bytes, the 0x01 of byte 7 and the data; only its low
    // byte is sent. One byte 0x10 for address 0x0102 gives 1 + 2 + 1 + 1 + 16 = 21, so 0x15.
    int checksum = block.size() + low + high + 0x01;
    for (int i = 0; i < block.size(); ++i) {
        // Without the cast, bytes from 0x80 up would count as negative where char is signed.
        const int byte = static_cast<quint8>(block[i]);
        at(frame, PayloadOffset + i) = byte;
        checksum += byte;
    }
    at(frame, 3) = checksum & 0xFF;
    at(frame, 5) = low;
    at(frame, 6) = high;
    at(frame, 7) = 0x01;
    return frame;
}

// Carries no payload and no address, so the frame is the same for every image.
CommandList macroCommit() {
    CommandList frame = request(command::MacroCommit, 0x00);
    at(frame, 3) = 0x22;
    at(frame, 7) = 0x05;
    return frame;
}

} // namespace t3orb::frames
