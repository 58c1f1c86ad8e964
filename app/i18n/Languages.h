#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace t3orb {

struct Language {
    QString code;     // "zh_CN"
    QString label;    // shown in the language menu, in the language itself
    QString htmlLang; // document language, "zh"
    QString fileName; // translation table name without ".json"
    bool enabled;     // offered for choosing
    QStringList aliases;
};

inline const QString DefaultLanguage = QStringLiteral("zh_CN");
// The table every lookup falls back to.
inline const QString FallbackLanguage = DefaultLanguage;

// The twenty languages, in the order that settles ties when matching a code.
const QList<Language> &languages();
const Language *findLanguage(const QString &code);

// Any language tag or code to one of the list's codes: an exact code or alias, else the first
// language whose primary subtag matches (case-insensitively), else the default.
QString normalizeLanguage(const QString &tag);

// The code's document language ("en" for a code outside the list).
QString documentLanguage(const QString &code);

} // namespace t3orb
