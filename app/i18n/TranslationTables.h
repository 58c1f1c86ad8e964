#pragma once

#include <QHash>
#include <QString>

namespace t3orb {

using TranslationTable = QHash<QString, QString>;

// The translation tables, each read from "<folder>/<fileName>.json" the first time its language
// is needed and kept from then on. A file that cannot be read or parsed gives an empty table
// (logged once), so lookups fall back instead of failing.
class TranslationTables {
public:
    explicit TranslationTables(QString folder = QStringLiteral(":/i18n"))
        : m_folder(std::move(folder)) {}

    // The table of the language that `tag` normalizes to.
    const TranslationTable &table(const QString &tag);
    bool isLoaded(const QString &code) const { return m_loaded.contains(code); }

    // Reads one table file; false with `error` set when it is missing or not a flat object of
    // texts.
    static bool readTable(const QString &path, TranslationTable *out, QString *error);

private:
    QString m_folder;
    QHash<QString, TranslationTable> m_loaded; // by language code
};

} // namespace t3orb
