/*
 * Translates between JSON values and the text LocalStore keeps under prefixed keys. text() reads
 * through value() and setText() writes through setValue(), so a text is stored as a quoted JSON
 * string: setText() with 5 reads back as the string "5", not as a number.
 */
#include "SettingsStore.h"

#include "LocalStore.h"

#include <nlohmann/json.hpp>

namespace t3orb {

using nlohmann::ordered_json;

std::optional<ordered_json> SettingsStore::value(const QString &key) const {
    const auto stored = m_store.value(storageKey(key));
    if (!stored)
        return std::nullopt;
    const QByteArray utf8 = stored->toUtf8();
    // The last argument turns exceptions off, so bad JSON gives a discarded value to test for.
    auto parsed = ordered_json::parse(utf8.cbegin(), utf8.cend(), nullptr, false);
    if (parsed.is_discarded())
        return ordered_json(utf8.toStdString());
    return parsed;
}

std::optional<QString> SettingsStore::text(const QString &key) const {
    const auto parsed = value(key);
    if (!parsed)
        return std::nullopt;
    // dump() would leave the quotes around a string.
    if (parsed->is_string())
        return QString::fromStdString(parsed->get<std::string>());
    return QString::fromStdString(parsed->dump());
}

bool SettingsStore::setValue(const QString &key, const ordered_json &value) {
    std::string text;
    try {
        text = value.dump();
    } catch (const ordered_json::type_error &) {
        // Only text that is not valid UTF-8 fails to serialize; keep it as it is.
        text = value.is_string() ? value.get<std::string>() : std::string();
    }
    return m_store.setValue(storageKey(key), QString::fromStdString(text));
}

bool SettingsStore::setText(const QString &key, const QString &text) {
    return setValue(key, ordered_json(text.toStdString()));
}

} // namespace t3orb
