#pragma once

#include <QByteArray>
#include <QString>

#include <nlohmann/json.hpp>

#include <optional>
#include <vector>

namespace t3orb {

// The records a macro file offers for import, in the order they are to be tried.
struct MacroCandidates {
    enum class Kind {
        NotAMacroFile, // neither ".zip" nor ".json": nothing is done with it
        Unreadable,    // no archive, no UTF-8 JSON, or past the nesting limit
        TooLarge,      // the file, its number of entries or what they unpack to is past a bound
        Read,
    };
    Kind kind = Kind::Unreadable;
    std::vector<nlohmann::ordered_json> records;
};

// Reads a chosen file, told apart by the ending of its name (any case). An archive offers the
// files its "manifest.json" lists, in that order, then its other ".json" entries in archive
// order; an entry that cannot be read or parsed is skipped, one past a size bound makes the
// whole archive too large and one past the nesting bound makes it unreadable. A JSON document
// offers the elements of an array, or else itself.
MacroCandidates readMacroCandidates(const QByteArray &bytes, const QString &fileName);

// Nothing unless `bytes` is UTF-8 text holding one JSON value nested at most
// MaxJsonNestingDepth deep.
std::optional<nlohmann::ordered_json> parseUtf8Json(const QByteArray &bytes);

} // namespace t3orb
