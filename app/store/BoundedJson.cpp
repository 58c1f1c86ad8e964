#include "BoundedJson.h"

#include <nlohmann/json.hpp>

#include <string>

namespace t3orb {

using nlohmann::ordered_json;

JsonTooDeeplyNested::JsonTooDeeplyNested(int maxDepth)
    : std::runtime_error("nested deeper than " + std::to_string(maxDepth) + " levels") {}

ordered_json parseBoundedJson(const QByteArray &bytes, int maxDepth) {
    // The parser calls back with the depth of every value it starts, before building it, so
    // the deep part is never made.
    const ordered_json::parser_callback_t limitDepth =
        [maxDepth](int depth, ordered_json::parse_event_t, ordered_json &) {
            if (depth > maxDepth)
                throw JsonTooDeeplyNested(maxDepth);
            return true;
        };
    return ordered_json::parse(bytes.begin(), bytes.end(), limitDepth);
}

} // namespace t3orb
