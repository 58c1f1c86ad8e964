/*
 * Keeps the fixed list of languages and resolves tags against it. Exact lookup and loose matching
 * walk the same static list, so its order and content steer each result. The loose path tries
 * whole tags first and primary subtags second, and ends at the default code, so its callers get a
 * code that is in the list.
 */
#include "Languages.h"

namespace t3orb {

const QList<Language> &languages() {
    // Built on the first call and kept for the rest of the run, so references and pointers into it
    // stay valid.
    static const QList<Language> list{
        {"zh_CN", "简体中文", "zh", "zh_CN", true, {"zh", "zh-CN"}},
        {"en_US", "English", "en", "en_US", true, {"en", "en-US"}},
        {"ar_SA", "العربية", "ar", "ar_SA", false, {"ar"}},
        {"de_DE", "Deutsch", "de", "de_DE", false, {"de"}},
        {"el_GR", "Ελληνικά", "el", "el_GR", false, {"el"}},
        {"es_ES", "Español", "es", "es_ES", false, {"es"}},
        {"fr_FR", "Français", "fr", "fr_FR", false, {"fr"}},
        {"hi_IN", "हिन्दी", "hi", "hi_IN", false, {"hi"}},
        {"id_ID", "Bahasa Indonesia", "id", "id_ID", false, {"id"}},
        {"it_IT", "Italiano", "it", "it_IT", false, {"it"}},
        {"ja_JP", "日本語", "ja", "ja_JP", false, {"ja"}},
        {"ko_KR", "한국어", "ko", "ko_KR", false, {"ko"}},
        {"ms_MY", "Bahasa Melayu", "ms", "ms_MY", false, {"ms"}},
        {"my_MM", "မြန်မာဘာသာ", "my", "my_MM", false, {"my"}},
        {"pl_PL", "Polski", "pl", "pl_PL", false, {"pl"}},
        {"pt_BR", "Português (Brasil)", "pt", "pt_BR", false, {"pt", "pt-BR"}},
        {"ru_RU", "Русский", "ru", "ru_RU", false, {"ru"}},
        {"th_TH", "ไทย", "th", "th_TH", false, {"th"}},
        {"tr_TR", "Türkçe", "tr", "tr_TR", false, {"tr"}},
        {"uk_UA", "Українська", "uk", "uk_UA", false, {"uk"}},
    };
    return list;
}

// Compares case-sensitively and ignores aliases: "zh" gives null here, though normalizeLanguage
// turns it into "zh_CN".
const Language *findLanguage(const QString &code) {
    for (const Language &language : languages())
        if (language.code == code)
            return &language;
    return nullptr;
}

namespace {
// The part before the first "-" or "_", in lower case.
QString primarySubtag(const QString &tag) {
    // "zh-Hant-TW" gives "zh", a tag without a separator is kept whole, and "-CN" gives an empty
    // text.
    qsizetype end = 0;
    while (end < tag.size() && tag[end] != u'-' && tag[end] != u'_')
        ++end;
    return tag.left(end).toLower();
}
} // namespace

QString normalizeLanguage(const QString &tag) {
    if (tag.isEmpty())
        return DefaultLanguage;
    for (const Language &language : languages())
        if (language.code == tag || language.aliases.contains(tag))
            return language.code;
    const QString primary = primarySubtag(tag);
    if (!primary.isEmpty()) {
        // "en-GB" is neither a code nor an alias, so it is cut to "en" and ends at "en_US".
        for (const Language &language : languages()) {
            if (primarySubtag(language.code) == primary)
                return language.code;
            for (const QString &alias : language.aliases)
                if (primarySubtag(alias) == primary)
                    return language.code;
        }
    }
    return DefaultLanguage;
}

QString documentLanguage(const QString &code) {
    const Language *language = findLanguage(code);
    return language ? language->htmlLang : QStringLiteral("en");
}

} // namespace t3orb
