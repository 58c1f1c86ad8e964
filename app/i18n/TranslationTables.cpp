/*
 * Turns JSON files into key-to-text tables and keeps them by language code. A request is
 * normalized to a listed code and answered from the kept tables when possible, otherwise from the
 * file. Failed reads are kept too, as empty tables, so a file is not tried again by the same
 * object.
 */
#include "TranslationTables.h"

#include "I18nLogging.h"
#include "Languages.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

namespace t3orb {

bool TranslationTables::readTable(const QString &path, TranslationTable *out, QString *error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return false;
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parseError);
    // Valid JSON can still be an array; the parser then reports no error and the second message is
    // used.
    if (!document.isObject()) {
        *error = parseError.error != QJsonParseError::NoError ? parseError.errorString()
                                                              : QStringLiteral("not a JSON object");
        return false;
    }
    const QJsonObject object = document.object();
    out->reserve(object.size());
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (!it.value().isString()) {
            *error = QStringLiteral("the text of \"%1\" is not a string").arg(it.key());
            // Drops the texts already added, so a failed read does not leave half a table.
            out->clear();
            return false;
        }
        out->insert(it.key(), it.value().toString());
    }
    return true;
}

const TranslationTable &TranslationTables::table(const QString &tag) {
    const QString code = normalizeLanguage(tag);
    auto it = m_loaded.find(code);
    if (it != m_loaded.end())
        return *it;

    // Not null, because normalizeLanguage returns codes from the list.
    const Language *language = findLanguage(code);
    const QString path = m_folder + u'/' + language->fileName + QStringLiteral(".json");
    TranslationTable table;
    QString error;
    if (!readTable(path, &table, &error))
        qCWarning(lcI18n).noquote() << "cannot load the translation table" << path << ":" << error
                                    << "- its texts come from" << FallbackLanguage;
    // The reference holds until the next insert, which may move the hash's values.
    return *m_loaded.insert(code, std::move(table));
}

} // namespace t3orb
