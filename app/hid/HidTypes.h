#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <vector>

namespace t3orb {

// HID usage pages and generic-desktop usages that the device classification looks at.
namespace hidusage {
inline constexpr quint16 GENERIC_DESKTOP = 0x01;
inline constexpr quint16 KEYBOARD_PAGE = 0x07;
inline constexpr quint16 BUTTON = 0x09;
inline constexpr quint16 VENDOR_DEFINED_START = 0xFF00;

inline constexpr quint16 MOUSE = 0x02;
inline constexpr quint16 JOYSTICK = 0x04;
inline constexpr quint16 GAMEPAD = 0x05;
inline constexpr quint16 KEYBOARD = 0x06;
} // namespace hidusage

// The mouse's vendor collection, through which every request and reply travels.
inline constexpr quint16 VENDOR_USAGE_PAGE = 0xFF01;
inline constexpr quint16 VENDOR_USAGE = 0x10;

// The mouse's USB ids: one product id, one vendor id over the cable and one behind the receiver.
inline constexpr quint16 MOUSE_PRODUCT_ID = 0x2255;
inline constexpr quint16 CABLE_VENDOR_ID = 0xA8A4;
inline constexpr quint16 RECEIVER_VENDOR_ID = 0xA8A5;

// One top-level collection of a HID interface.
struct HidCollection {
    quint16 usagePage = 0;
    quint16 usage = 0;
    bool operator==(const HidCollection &) const = default;
};

// What the chooser and the request may be narrowed to; an unset member matches anything.
struct HidFilter {
    std::optional<quint16> usagePage;
    std::optional<quint16> usage;
    std::optional<quint16> vendorId;
    std::optional<quint16> productId;
};

// The data bytes of one input report (without the report id), or a reply. Empty = no reply.
using Report = QByteArray;

// A request as written: entry 0 is the report id, entries 1.. are the report's data bytes.
using CommandList = std::vector<int>;

// Byte i of a report as an unsigned value; 0 past the end, so decoders never read out of range.
inline quint8 reportByte(const Report &report, qsizetype i) {
    return i >= 0 && i < report.size() ? static_cast<quint8>(report[i]) : 0;
}

// A failure of the platform's HID layer or of an unusable handle.
class HidError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
    explicit HidError(const QString &message) : std::runtime_error(message.toStdString()) {}
};

} // namespace t3orb
