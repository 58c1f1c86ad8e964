/*
 * Finds the text of the tray's quit item by walking a fixed table from the top. Each row ties up
 * to four codes to one text, and the first row with an equal code ends the search. A code that
 * stands in no row, an empty one included, falls through to the default text.
 */
#include "TrayLanguage.h"

#include <array>

namespace t3orb::host {

namespace {
struct QuitText {
    std::array<const char16_t *, 4> codes; // unused places stay null
    const char16_t *text;
};

// The count is part of the type: a 28th row does not compile, while a missing one would leave an
// entry with only null codes, which the search passes over.
const std::array<QuitText, 27> QuitTexts{{
    {{u"en", u"en_US"}, u"Quit"},
    {{u"fr", u"fr_FR", u"fr_CA", u"fr_BE"}, u"Quitter"},
    {{u"ja", u"ja_JP"}, u"終了"},
    {{u"ko", u"ko_KR"}, u"종료"},
    {{u"pl", u"pl_PL"}, u"Zakończ"},
    {{u"ru", u"ru_RU"}, u"Выйти"},
    {{u"it", u"it_IT"}, u"Esci"},
    {{u"pt", u"pt_PT", u"pt_BR"}, u"Sair"},
    {{u"es", u"es_ES", u"es_MX"}, u"Salir"},
    {{u"de", u"de_DE"}, u"Beenden"},
    {{u"zh", u"zh_CN", u"zh-Hans"}, u"退出"},
    {{u"zh_TW", u"zh_HK", u"zh-Hant"}, u"離開"},
    {{u"nl", u"nl_NL"}, u"Afsluiten"},
    {{u"sv", u"sv_SE"}, u"Avsluta"},
    {{u"da", u"da_DK"}, u"Afslut"},
    {{u"fi", u"fi_FI"}, u"Lopeta"},
    {{u"no", u"nb_NO", u"nn_NO"}, u"Avslutt"},
    {{u"cs", u"cs_CZ"}, u"Ukončit"},
    {{u"el", u"el_GR"}, u"Έξοδος"},
    {{u"uk", u"uk_UA"}, u"Вийти"},
    {{u"tr", u"tr_TR"}, u"Çıkış"},
    {{u"ar", u"ar_SA"}, u"الخروج"},
    {{u"ro", u"ro_RO"}, u"Ieșire"},
    {{u"fl", u"fil", u"fl_PH", u"fil_PH"}, u"Lumabas"},
    {{u"id", u"id_ID", u"ms", u"ms_MY"}, u"Keluar"},
    {{u"th", u"th_TH"}, u"ออก"},
    {{u"vi", u"vi_VN"}, u"Thoát"},
}};
} // namespace

QString trayQuitText(const QString &languageCode) {
    // Nothing falls back from a region to its language: "de_AT" equals neither "de" nor "de_DE"
    // and so gets the default text.
    for (const QuitText &entry : QuitTexts)
        for (const char16_t *code : entry.codes)
            if (code && languageCode == QStringView(code))
                return QString::fromUtf16(entry.text);
    return DefaultTrayQuitText;
}

} // namespace t3orb::host
