#include "NumericField.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace t3orb {

namespace {
bool isHexDigit(QChar c) {
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}
} // namespace

long long numericField(const QString &text) {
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
        return 0;
    const long long value = s.left(digits).toLongLong(nullptr, 16);
    return negative ? -value : value;
}

long long numericField(const nlohmann::ordered_json &value) {
    if (value.is_string())
        return numericField(QString::fromStdString(value.get<std::string>()));
    if (value.is_number_integer())
        return value.get<long long>();
    if (value.is_number_float()) {
        const double d = value.get<double>();
        return std::isfinite(d) ? static_cast<long long>(std::trunc(d)) : 0;
    }
    return 0; // null, booleans, arrays, objects: no number
}

} // namespace t3orb
