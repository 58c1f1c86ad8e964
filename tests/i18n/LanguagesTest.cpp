/*
 * Checks how a free-form tag is reduced to a listed code, which short code a document gets, what
 * the list offers and what a first start picks. The defaults differ: normalizing falls back to
 * zh_CN, the document language to "en", and the startup guess to en_US for a German system.
 */
#include "i18n/Languages.h"
#include "i18n/StartupLanguage.h"
#include "store/LocalStore.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace t3orb;

TEST(LanguagesTest, NormalizeMapsAnyTagToAListedCode) {
    // The part before the first "-" or "_" decides, in any case: "En_au" gives en_US and "pt-PT"
    // gives pt_BR. In "-en" that part is empty, so the fallback answers.
    const QList<QPair<QString, QString>> cases{
        {"", "zh_CN"},       {"zh_CN", "zh_CN"}, {"zh-CN", "zh_CN"}, {"zh", "zh_CN"},
        {"zh-TW", "zh_CN"},  {"en", "en_US"},    {"en-US", "en_US"}, {"en-GB", "en_US"},
        {"EN", "en_US"},     {"En_au", "en_US"}, {"pt-PT", "pt_BR"}, {"pt-BR", "pt_BR"},
        {"ja", "ja_JP"},     {"uk", "uk_UA"},    {"my", "my_MM"},    {"xx", "zh_CN"},
        {"-en", "zh_CN"},    {"_", "zh_CN"},     {"de_AT", "de_DE"}, {"hi_IN", "hi_IN"},
        {"fil-PH", "zh_CN"},
    };
    for (const auto &[tag, code] : cases)
        EXPECT_EQ(normalizeLanguage(tag), code) << tag.toStdString();
}

TEST(LanguagesTest, DocumentLanguageAndTheList) {
    EXPECT_EQ(documentLanguage(QStringLiteral("zh_CN")), QStringLiteral("zh"));
    EXPECT_EQ(documentLanguage(QStringLiteral("pt_BR")), QStringLiteral("pt"));
    EXPECT_EQ(documentLanguage(QStringLiteral("zh")), QStringLiteral("en"));
    EXPECT_EQ(documentLanguage(QStringLiteral("xx")), QStringLiteral("en"));

    ASSERT_EQ(languages().size(), 20);
    QStringList enabled;
    for (const Language &language : languages())
        if (language.enabled)
            enabled << language.code;
    EXPECT_EQ(enabled, QStringList({"zh_CN", "en_US"}));
}

TEST(LanguagesTest, StartupGuessPrefersTheStoredLangThenTheSystemLocale) {
    struct Case {
        std::optional<QString> storedLang;
        QString systemTag;
        QString guess;
    };
    const QList<Case> cases{
        {std::nullopt, "en-US", "en_US"}, {std::nullopt, "de-DE", "en_US"},
        {std::nullopt, "zh-CN", "zh_CN"}, {std::nullopt, "zh-TW", "zh_CN"},
        {"ja_JP", "zh-CN", "ja_JP"},
    };
    for (const Case &c : cases) {
        // A new store for each case, because the guess is written back and would count as the
        // stored choice in the next one.
        QTemporaryDir dir;
        LocalStore store(dir.filePath(QStringLiteral("s.sqlite")));
        if (c.storedLang)
            store.setValue(QStringLiteral("lang"), *c.storedLang);
        EXPECT_EQ(guessStartupLanguage(store, c.systemTag), c.guess) << c.systemTag.toStdString();
        EXPECT_EQ(store.value(QStringLiteral("lang")), c.guess);
    }
}
