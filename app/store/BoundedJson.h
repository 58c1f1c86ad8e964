#pragma once

#include <QByteArray>

#include <nlohmann/json_fwd.hpp>

#include <stdexcept>

namespace t3orb {

// Far deeper than any document this program reads or writes (a macro file nests four levels, a
// profile file six). A file of nested brackets past it is refused while it is parsed: copying
// such a value recurses once per level and would run out of stack.
inline constexpr int MaxJsonNestingDepth = 64;

class JsonTooDeeplyNested : public std::runtime_error {
public:
    explicit JsonTooDeeplyNested(int maxDepth);
};

// Parses JSON text, refusing it as soon as an object or list opens deeper than `maxDepth`.
// Throws nlohmann's parse_error for text that is no JSON, and JsonTooDeeplyNested.
nlohmann::ordered_json parseBoundedJson(const QByteArray &bytes,
                                        int maxDepth = MaxJsonNestingDepth);

} // namespace t3orb
