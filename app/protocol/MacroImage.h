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
inline constexpr int MaxPauseMerge = 16000; // a pause joins the previous event up to this delay

// The keyboard usage of a key-event code name ("KeyA" → 0x04), 0 when it has none.
using UsageLookup = int (*)(const QString &code);

// A list whose image does not fit the bank: refused before anything is sent.
class ImageTooLarge : public std::runtime_error {
public:
    ImageTooLarge(int imageSize, int eventCount);
    int imageSize;
    int eventCount;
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
