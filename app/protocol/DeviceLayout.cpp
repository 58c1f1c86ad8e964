/*
 * Finds the built-in defaults of a mouse from its device id. The id leads to a model, the model to
 * a table entry, and the entry to a JSON resource from which the record is filled. The helpers
 * report trouble by throwing or by returning null, and loadDefaultConfig() turns all of that into
 * a log line and an empty result.
 */
#include "DeviceLayout.h"

#include "ProtocolLogging.h"

#include <QFile>

#include <stdexcept>

namespace t3orb {

namespace {

struct DeviceEntry {
    const char *id;
    const char *displayName;
    const char *configFile;
};

// Which model a device id belongs to, and the layout of each model.
QString configIdOf(const QString &deviceId) {
    // An unknown id gives a null string, which matches no entry in the list.
    return deviceId == u"20251124094022" ? QStringLiteral("USB MOUSE") : QString();
}

constexpr DeviceEntry DeviceList[] = {{"USB MOUSE", "USB MOUSE", "mouse_info_qx7"}};

// The result points into the constant table, so the caller must not free it.
const DeviceEntry *deviceEntry(const QString &configId) {
    for (const DeviceEntry &entry : DeviceList) {
        if (configId == QLatin1String(entry.id))
            return &entry;
    }
    return nullptr;
}

} // namespace

nlohmann::ordered_json loadLayoutDocument(const QString &layoutName) {
    QFile file(QStringLiteral(":/layouts/%1.json").arg(layoutName));
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("no built-in layout " + layoutName.toStdString());
    // With exceptions switched off, broken JSON yields a discarded value. That is no object
    // either, so the check below catches both cases.
    auto document = nlohmann::ordered_json::parse(file.readAll().toStdString(), nullptr, false);
    if (!document.is_object() || document.empty())
        throw std::runtime_error("the built-in layout " + layoutName.toStdString() +
                                 " is not a JSON object");
    return document;
}

std::optional<DefaultsRecord> loadDefaultConfig(const QString &deviceId) {
    try {
        const DeviceEntry *entry = deviceEntry(configIdOf(deviceId));
        if (!entry)
            throw std::runtime_error("no device entry for id \"" + deviceId.toStdString() + "\"");
        nlohmann::ordered_json layout;
        try {
            layout = loadLayoutDocument(QLatin1String(entry->configFile));
        } catch (const std::exception &e) {
            qCWarning(lcProtocol).noquote() << QStringLiteral("Failed to load config for %1:")
                                                   .arg(QLatin1String(entry->displayName))
                                            << e.what();
            // Replaces the detailed error, already logged above, with a short one for the outer
            // handler.
            throw std::runtime_error(std::string("Invalid config file format for ") +
                                     entry->displayName);
        }
        // Parts read with at() are required, and a missing one throws into the handler below.
        // Parts read with value() are optional and become an empty array or object.
        const auto &profile = layout.at("DefaultProfile");
        DefaultsRecord defaults;
        defaults.keysLayout = layout.value("keysLayout", nlohmann::ordered_json::array());
        for (const auto &key : profile.at("mouseKeys"))
            defaults.keys.append(MouseKey::fromJson(key));
        defaults.config = profile.at("defaultConfig");
        defaults.dpi = layout.value("dpi", nlohmann::ordered_json::array());
        defaults.dpiConfig = layout.value("dpiConfig", nlohmann::ordered_json::object());
        return defaults;
    } catch (const std::exception &e) {
        qCWarning(lcProtocol).noquote() << "Failed to load mouse config:" << e.what();
        return std::nullopt;
    }
}

} // namespace t3orb
