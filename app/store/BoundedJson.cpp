#include "BoundedJson.h"

#include <nlohmann/json.hpp>

#include <string>

namespace t3orb {

using nlohmann::ordered_json;

JsonTooDeeplyNested::JsonTooDeeplyNested(int maxDepth)
    : std::runtime_error("nested deeper than " + std::to_string(maxDepth) + " levels") {}

namespace {

// Walks the text once, counting the objects and lists open at each value, and throws as soon
// as a value starts deeper than `maxDepth` (the outermost value is at depth 0). Strings are
// skipped with their escapes, so brackets inside them do not count. Text that is no JSON is
// left for the parser to refuse.
void refuseDeepNesting(const QByteArray &bytes, int maxDepth) {
    int open = 0;
    bool inString = false;
    bool escaped = false;
    for (const char ch : bytes) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (ch == '\\')
                escaped = true;
            else if (ch == '"')
                inString = false;
            continue;
        }
        switch (ch) {
        case ' ':
        case '\t':
        case '\n':
        case '\r':
        case ',':
        case ':':
            break;
        case ']':
        case '}':
            if (open > 0)
                --open;
            break;
        default: // an object, list, key, string, number or literal starts
            if (open > maxDepth)
                throw JsonTooDeeplyNested(maxDepth);
            if (ch == '[' || ch == '{')
                ++open;
            else if (ch == '"')
                inString = true;
            break;
        }
    }
}

} // namespace

ordered_json parseBoundedJson(const QByteArray &bytes, int maxDepth) {
    // Checked before parsing, so the deep part is never made. (The parser's own callback could
    // check it while parsing, but then every closing bracket scans the list around it for
    // values the callback dropped: a list of many objects takes quadratic time.)
    refuseDeepNesting(bytes, maxDepth);
    return ordered_json::parse(bytes.begin(), bytes.end());
}

} // namespace t3orb
