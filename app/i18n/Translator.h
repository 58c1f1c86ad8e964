#pragma once

#include "TranslationTables.h"

#include <QObject>
#include <QString>
#include <QVariantHash>

namespace t3orb {

class LocalStore;

// The translation service: the current language, the lookup `t` and the language choice, which
// is kept in the local store under "lang", "language" and the setting "language".
class Translator : public QObject {
    Q_OBJECT
public:
    explicit Translator(LocalStore &store, QString tablesFolder = QStringLiteral(":/i18n"),
                        QObject *parent = nullptr);

    // The text of `key` in the current language, else in the fallback language, else the key
    // itself; every "{{name}}" given in `values` is replaced. "{name}" stays for the caller.
    QString t(const QString &key, const QVariantHash &values = {});

    // The applied language code; empty until a language is applied (lookups then answer from
    // the fallback table).
    QString lang() const { return m_lang; }
    QString documentLanguage() const;

    // The language the program starts in: the setting "language", else the stored "language",
    // each normalized; on a first start "zh_CN", written to the setting.
    QString initialLanguage();
    void applyInitialLanguage() { applyLanguage(initialLanguage()); }

    // The user's choice: normalized, then applied.
    void changeLanguage(const QString &tag);
    // Switches every screen to `code` and remembers it.
    void applyLanguage(const QString &code);
    // Switches to `code` for this run only: the stored choice stays as it is.
    void useLanguage(const QString &code);

signals:
    // Every screen shows its texts again; the tray follows too.
    void languageChanged(const QString &code);

private:
    LocalStore &m_store;
    TranslationTables m_tables;
    QString m_lang;
};

} // namespace t3orb
