#pragma once

#include <QtGlobal>

namespace t3orb::macrofile {

// Macro files come from anywhere. These bounds sit far above any set this program writes (the
// mouse holds macroimage::MaxEvents events in all) and stop a hostile file before it fills memory.
// Past them: the nesting of its JSON (MaxJsonNestingDepth) and the events of each macro once its
// moves are cut into steps (macroimage::MaxEvents).
inline constexpr qint64 MaxFileBytes = 16 * 1024 * 1024;
inline constexpr qint64 MaxZipEntries = 256;
inline constexpr qint64 MaxEntryBytes = 1024 * 1024;           // uncompressed, per entry
inline constexpr qint64 MaxTotalEntryBytes = 16 * 1024 * 1024; // uncompressed, all entries read

} // namespace t3orb::macrofile
