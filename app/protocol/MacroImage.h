#pragma once

#include "Macro.h"

#include <QByteArray>

#include <stdexcept>

// The macro memory of the mouse as bytes: a start table of 32 little-endian offsets, the empty
// event, then four bytes per event of every macro. Pure functions, no I/O.
namespace t3orb::macroimage {

inline constexpr int BankSize = 2048; // bytes of macro memory per bank
inline constexpr int BlockSize = 56;  // bytes per data frame
inline constexpr int TableSlots = 32;
inline constexpr int EmptyEventOffset = 64;
inline constexpr int FirstEventOffset = 68;
inline constexpr int EventBytes = 4;
inline constexpr int MaxPauseMerge = 16000; // a pause joins the previous event up to this delay
// The most events the macro memory holds, of all macros together: 495.
inline constexpr int MaxEvents = (BankSize - FirstEventOffset) / EventBytes;

// The keyboard usage of a key-event code name ("KeyA" → 0x04), 0 when it has none.
using UsageLookup = int (*)(const QString &code);

// A list whose image does not fit the bank: refused before anything is sent.
class ImageTooLarge : public std::runtime_error {
public:
    ImageTooLarge(int imageSize, int eventCount);
    int imageSize;
    int eventCount;
};

// The events of one macro, made action by action: what the image holds, and what an import
// counts so that it can stop a macro the mouse could never hold before it grows.
//
// A delay longer than its field is held at the field's largest value (16383 ms after a move,
// 65535 ms after any other event) rather than wrapped: the event then plays as close as the
// mouse allows to what was asked. The macro editors keep delays within 1 to 16000 ms.
class EventList {
public:
    // `usageOfCode` may be null when only the number of events matters.
    explicit EventList(UsageLookup usageOfCode = nullptr) : m_usageOfCode(usageOfCode) {}

    void add(const MacroAction &action);
    int size() const { return static_cast<int>(m_events.size()); }
    // EventBytes per event, the last one marked as such.
    QByteArray bytes() const;

private:
    struct Event {
        int delay = 0;
        quint8 flags = 0; // kind and press bit; the last-event bit is added in bytes()
        quint8 code = 0;
        bool isMove = false;
        bool left = false;
        bool up = false;
        int dx = 0;
        int dy = 0;
    };
    UsageLookup m_usageOfCode;
    QList<Event> m_events;
};

// Four bytes per event of one macro, the last one marked as such.
QByteArray encodeEvents(const Macro &macro, UsageLookup usageOfCode);
// The whole image; throws ImageTooLarge when it exceeds BankSize or the table's 32 slots.
QByteArray buildImage(const MacroList &macros, UsageLookup usageOfCode);
// BlockSize pieces, the last one shorter.
QList<QByteArray> blocks(const QByteArray &image);
// The memory address of block k.
inline int blockAddress(int bank, int k) {
    return BankSize * bank + BlockSize * k;
}

} // namespace t3orb::macroimage
