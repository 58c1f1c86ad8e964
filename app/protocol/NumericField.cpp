#include "NumericField.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>

namespace t3orb {

namespace {
bool isHexDigit(QChar c) {
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

std::optional<long long> hexTextValue(const QString &text) {
    QStringView s = QStringView(text).trimmed();
    bool negative = false;
    if (s.startsWith(u'-') || s.startsWith(u'+')) {
        negative = s.front() == u'-';
        s = s.mid(1);
    }
    if (s.startsWith(u"0x", Qt::CaseInsensitive))
        s = s.mid(2);
    qsizetype digits = 0;
    // At most 15 hex digits, so the value always fits.
    while (digits < s.size() && digits < 15 && isHexDigit(s[digits]))
        ++digits;
    if (digits == 0)
        return std::nullopt;
    const long long value = s.left(digits).toLongLong(nullptr, 16);
    return negative ? -value : value;
}

} // namespace

long long numericField(const QString &text) {
    return hexTextValue(text).value_or(0);
}

std::optional<long long> numericFieldValue(const nlohmann::ordered_json &value) {
    if (value.is_string())
        return hexTextValue(QString::fromStdString(value.get<std::string>()));
    if (value.is_number())
        return numericField(value);
    return std::nullopt;
}

long long numericField(const nlohmann::ordered_json &value) {
    if (value.is_string())
        return numericField(QString::fromStdString(value.get<std::string>()));
    // A file may hold any number; one past the range of long long has no value to convert to
    // and is held at the nearest end.
    constexpr long long highest = std::numeric_limits<long long>::max();
    constexpr long long lowest = std::numeric_limits<long long>::min();
    if (value.is_number_unsigned()) {
        const auto u = value.get<unsigned long long>();
        return u > static_cast<unsigned long long>(highest) ? highest : static_cast<long long>(u);
    }
    if (value.is_number_integer())
        return value.get<long long>();
    if (value.is_number_float()) {
        const double d = value.get<double>();
        if (!std::isfinite(d))
            return 0;
        constexpr double twoTo63 = 9223372036854775808.0;
        const double t = std::trunc(d);
        return t >= twoTo63 ? highest : t < -twoTo63 ? lowest : static_cast<long long>(t);
    }
    return 0; // null, booleans, arrays, objects: no number
}

} // namespace t3orb
