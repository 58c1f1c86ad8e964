#pragma once

#include <nlohmann/json_fwd.hpp>

#include <QString>

#include <optional>

namespace t3orb {

class LocalStore;

// Settings shared by name with the rest of the program: each key k lives in the local store
// under "store_" + k as JSON text.
class SettingsStore {
public:
    explicit SettingsStore(LocalStore &store) : m_store(store) {}

    static QString storageKey(const QString &key) { return QStringLiteral("store_") + key; }

    // The parsed value; stored text that is not JSON comes back as that text (a JSON string),
    // an absent key as nothing.
    std::optional<nlohmann::ordered_json> value(const QString &key) const;
    // A string value as its text; any other JSON value as its JSON text.
    std::optional<QString> text(const QString &key) const;

    bool setValue(const QString &key, const nlohmann::ordered_json &value);
    bool setText(const QString &key, const QString &text);

private:
    LocalStore &m_store;
};

} // namespace t3orb
