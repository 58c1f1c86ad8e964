#pragma once

#include <QtGlobal>

namespace t3orb::macrofile {

// Macro files come from anywhere. These bounds sit far above any set this program writes (the
// mouse holds macroimage::MaxEvents events in all) and stop a hostile file before it fills memory.
// Past them: the nesting of its JSON (MaxJsonNestingDepth) and the events of each macro once its
// moves are cut into steps (macroimage::MaxEvents).
inline constexpr qint64 MaxFileBytes = qint64{16} * 1024 * 1024;
inline constexpr qint64 MaxZipEntries = 256;
// Uncompressed: one entry, and all the entries read.
inline constexpr qint64 MaxEntryBytes = qint64{1024} * 1024;
inline constexpr qint64 MaxTotalEntryBytes = qint64{16} * 1024 * 1024;

} // namespace t3orb::macrofile
