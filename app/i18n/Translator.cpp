/*
 * Answers text lookups in the current language and switches that language. A lasting switch stores
 * the choice, loads the table, sets the current code and then signals. Lookups go from the current
 * table to the fallback table to the key itself, and placeholders are filled in last. The settings
 * are reached through short-lived objects over the same local store.
 */
#include "Translator.h"

#include "I18nLogging.h"
#include "Languages.h"
#include "store/LocalStore.h"
#include "store/SettingsStore.h"

#include <QRegularExpression>

namespace t3orb {

namespace {
const QString LangKey = QStringLiteral("lang");
const QString LanguageKey = QStringLiteral("language");

QString replacePlaceholders(QString text, const QVariantHash &values) {
    if (values.isEmpty() || !text.contains(QStringLiteral("{{")))
        return text;
    static const QRegularExpression placeholder(QStringLiteral("\\{\\{\\s*(\\w+)\\s*\\}\\}"));
    QString result;
    // End of the last replaced placeholder in the source text. With only n = 5 given, "{{a}} of
    // {{n}}" passes over {{a}} without moving this, so "{{a}} of " is copied in one piece before
    // "5".
    qsizetype copied = 0;
    for (auto it = placeholder.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        const auto value = values.constFind(match.captured(1));
        if (value == values.constEnd())
            continue; // a name nobody passed stays visible rather than vanishing
        result += QStringView(text).mid(copied, match.capturedStart() - copied);
        result += value->toString();
        copied = match.capturedEnd();
    }
    result += QStringView(text).mid(copied);
    return result;
}
} // namespace

Translator::Translator(LocalStore &store, QString tablesFolder, QObject *parent)
    : QObject(parent), m_store(store), m_tables(std::move(tablesFolder)) {}

QString Translator::t(const QString &key, const QVariantHash &values) {
    const QString &current = m_lang.isEmpty() ? FallbackLanguage : m_lang;
    const TranslationTable &table = m_tables.table(current);
    auto it = table.constFind(key);
    if (it == table.constEnd()) {
        // This call may load a table and so invalidate the reference above, which is not used
        // afterwards.
        const TranslationTable &fallback = m_tables.table(FallbackLanguage);
        it = fallback.constFind(key);
        if (it == fallback.constEnd())
            return replacePlaceholders(key, values);
    }
    return replacePlaceholders(*it, values);
}

QString Translator::documentLanguage() const {
    // The qualifier picks the free function, which the member of the same name would otherwise
    // hide.
    return t3orb::documentLanguage(m_lang.isEmpty() ? FallbackLanguage : m_lang);
}

QString Translator::initialLanguage() {
    SettingsStore settings(m_store);
    if (const auto setting = settings.text(LanguageKey))
        return normalizeLanguage(*setting);
    if (const auto stored = m_store.value(LanguageKey))
        return normalizeLanguage(*stored);
    settings.setText(LanguageKey, DefaultLanguage);
    return DefaultLanguage;
}

void Translator::changeLanguage(const QString &tag) {
    applyLanguage(normalizeLanguage(tag));
}

void Translator::applyLanguage(const QString &code) {
    m_store.setValue(LangKey, code);
    SettingsStore(m_store).setText(LanguageKey, code);
    m_store.setValue(LanguageKey, code);
    useLanguage(code);
}

void Translator::useLanguage(const QString &code) {
    m_tables.table(code); // loaded before the screens ask for their texts
    // Set before the signal, so slots that call t() get the new language's texts.
    m_lang = code;
    qCDebug(lcI18n).noquote() << "language" << code;
    emit languageChanged(code);
}

} // namespace t3orb
