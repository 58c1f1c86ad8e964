#pragma once

#include "MouseConfig.h"
#include "MouseKey.h"

#include "hid/HidTypes.h"

#include <optional>

// The 64-byte frames exchanged with the mouse, built and read without any I/O. A request is a
// 65-entry command list: report id 0, then data bytes 0..63. Offsets below are data offsets.
namespace t3orb::frames {

inline constexpr quint8 RequestMarker = 0x55;
inline constexpr quint8 ReplyMarker = 0xAA;
inline constexpr quint8 PairingMarker = 0x13;
inline constexpr int PayloadOffset = 8;
inline constexpr int MaxKeyRecords = 14; // 4 bytes each from offset 8

namespace command {
inline constexpr quint8 Version = 0x03;
inline constexpr quint8 DongleVersion = 0x04;
inline constexpr quint8 GetKeys = 0x08;
inline constexpr quint8 SetKeys = 0x09;
inline constexpr quint8 MacroData = 0x0D;
inline constexpr quint8 GetConfig = 0x0E;
inline constexpr quint8 SetConfig = 0x0F;
inline constexpr quint8 MacroCommit = 0x10;
inline constexpr quint8 Light = 0x21;
inline constexpr quint8 Battery = 0x30;
inline constexpr quint8 DeviceId = 0x52;
inline constexpr quint8 Online = 0xED;
inline constexpr quint8 Status = 0xFA;
inline constexpr quint8 Pairing = 0xE2; // after the pairing marker
} // namespace command

// A request with its header: 0x55, command, 0x01, 0x00, length; the rest zero.
CommandList request(quint8 command, quint8 length);
// Data byte `offset` of a request.
inline int &at(CommandList &frame, int offset) {
    return frame[static_cast<std::size_t>(offset) + 1];
}

// A reply counts only when it starts 0xAA and repeats the request's command byte.
bool isReplyTo(const Report &reply, quint8 command);
// The same for a request as the transport holds it: report id first, then the frame.
bool answersRequest(const CommandList &request, const Report &reply);

CommandList configWrite(const MouseConfig &config);
std::optional<MouseConfig> decodeConfig(const Report &reply);

CommandList lightWrite(int effect);

// At most 14 records fit; further records are not sent.
CommandList keysWrite(const MouseKeyList &keys);
std::optional<MouseKeyList> decodeKeys(const Report &reply, int count);

// Three single digits from offsets 23..25 joined by dots; a byte that is no digit reads "0".
QString versionText(const Report &report);
// Offsets 2..63, one character per byte, every byte included.
QString dongleVersionText(const Report &report);
// The id at offsets 9..22 without surrounding white space; nothing when offset 8 is 0.
std::optional<QString> deviceIdText(const Report &reply);
// Offsets 9..32 as text, for the log.
QString deviceIdLogText(const Report &reply);

// One block of the macro image (1..56 bytes) for the given memory address.
CommandList macroDataWrite(const QByteArray &block, int address);
CommandList macroCommit();

} // namespace t3orb::frames
