/*
 * Converts a pointer move between two ints and its text form; reading searches for each coordinate
 * separately, so their order and the text between them do not matter.
 */
#include "MoveText.h"

#include <QRegularExpression>

#include <limits>

namespace t3orb {

namespace {

std::optional<int> firstNumberAfter(const QString &text, const QRegularExpression &pattern) {
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const QString digits = match.captured(2);
    const bool negative = !match.captured(1).isEmpty();
    bool ok = false;
    // The pattern captures digits only, so a failed conversion means the number is too long even
    // for 64 bits, and it is held at the limit like any other large one. 3000000000 becomes
    // 2147483647, and -3000000000 becomes -2147483647.
    const qlonglong magnitude = digits.toLongLong(&ok);
    const qlonglong limit = std::numeric_limits<int>::max();
    const qlonglong value = ok && magnitude <= limit ? magnitude : limit;
    return static_cast<int>(negative ? -value : value);
}

} // namespace

std::optional<std::pair<int, int>> parseMoveText(const QString &text, bool braceRequired) {
    static const QRegularExpression xPattern(QStringLiteral("x\\s*:\\s*(-?)([0-9]+)"));
    static const QRegularExpression yPattern(QStringLiteral("y\\s*:\\s*(-?)([0-9]+)"));
    const QString trimmed = text.trimmed();
    const auto x = firstNumberAfter(trimmed, xPattern);
    const auto y = firstNumberAfter(trimmed, yPattern);
    if (!x || !y)
        return std::nullopt;
    if (braceRequired && !trimmed.startsWith(u'{'))
        return std::nullopt;
    return std::pair{*x, *y};
}

QString moveText(int x, int y) {
    return QStringLiteral("{x:%1,y:%2}").arg(x).arg(y);
}

} // namespace t3orb
