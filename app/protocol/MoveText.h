#pragma once

#include <QString>

#include <optional>
#include <utility>

namespace t3orb {

// A pointer move is kept as the text "{x:X,y:Y}". Reading accepts more than that: the first
// "x:" and "y:" with optional spaces and sign, anywhere in the text; with braceRequired the
// trimmed text must also begin with "{". Numbers too long to fit saturate.
std::optional<std::pair<int, int>> parseMoveText(const QString &text, bool braceRequired);

QString moveText(int x, int y);

} // namespace t3orb
