/*
 * Checks the depth limit of the JSON parser against lists, objects and strings full of brackets,
 * then that plain syntax errors keep their own exception and that keys stay in the order written.
 * The deep texts come from nested, and the table's cases use a limit of 4.
 */
#include "store/BoundedJson.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

using t3orb::JsonTooDeeplyNested;
using t3orb::parseBoundedJson;

namespace {

// nested(4, "1") gives [[[[1]]]], its number at depth 4 and so just allowed; with an object inside
// instead, the object is at depth 4 and its value at 5.
QByteArray nested(int lists, const QByteArray &inside) {
    return QByteArray(lists, '[') + inside + QByteArray(lists, ']');
}

// The outermost value is at depth 0; a value is refused when it starts deeper than the limit,
// and only brackets outside strings open anything.
TEST(BoundedJson, RefusesValuesDeeperThanTheLimitAndOnlyThose) {
    const QByteArray manyBrackets(500, '[');
    const struct {
        const char *what;
        QByteArray text;
        bool refused;
    } cases[] = {
        {"a number inside 4 lists", nested(4, "1"), false},
        {"a number inside 5 lists", nested(5, "1"), true},
        {"an empty list inside 4 lists", nested(4, "[]"), false},
        {"a key inside 4 lists", nested(4, R"({"a":1})"), true},
        {"a key inside 3 lists", nested(3, R"({"a":1})"), false},
        {"brackets inside a string", nested(1, "\"" + manyBrackets + "\""), false},
        {"brackets after an escaped quote", nested(1, "\"\\\"" + manyBrackets + "\""), false},
        {"deep lists after a string ending in a backslash", "[\"\\\\\"," + nested(9, "") + "]",
         true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        if (c.refused)
            EXPECT_THROW(parseBoundedJson(c.text, 4), JsonTooDeeplyNested);
        else
            EXPECT_NO_THROW(parseBoundedJson(c.text, 4));
    }
    EXPECT_THROW(parseBoundedJson("[1,", 4), nlohmann::ordered_json::parse_error);
    EXPECT_EQ(parseBoundedJson(R"({"b":[1,"]"],"a":{}})").dump(), R"({"b":[1,"]"],"a":{}})");
}

} // namespace
