/*
 * Runs the translator on a store file in a temporary folder and checks the current language, the
 * stored keys, the change signal and the texts. applyInitialLanguage and changeLanguage both leave
 * the chosen code under "lang", "language" and "store_language", the last as JSON text with its
 * quotes. A lookup goes from the current table to the Chinese one and then to the key itself.
 */
#include "i18n/Translator.h"
#include "i18n/Languages.h"
#include "store/LocalStore.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace t3orb;

namespace {

// gtest makes a new fixture object for each test, so every test begins with an empty store.
class TranslatorTest : public ::testing::Test {
protected:
    // Must stay declared before the store: members are initialised in order and the store's path
    // comes from this folder. On the way out the store goes first, then the folder.
    QTemporaryDir dir;
    LocalStore store{dir.filePath(QStringLiteral("store.sqlite"))};

    std::optional<QString> stored(const char *key) const {
        return store.value(QString::fromLatin1(key));
    }
};

TEST_F(TranslatorTest, AFirstStartIsChineseWhateverTheSystemAndWritesTheThreeKeys) {
    Translator translator(store);
    // Connected before the call under test, since a spy records only what is emitted after it
    // exists.
    QSignalSpy changed(&translator, &Translator::languageChanged);

    translator.applyInitialLanguage();

    EXPECT_EQ(translator.lang(), QStringLiteral("zh_CN"));
    EXPECT_EQ(translator.documentLanguage(), QStringLiteral("zh"));
    EXPECT_EQ(stored("lang"), QStringLiteral("zh_CN"));
    EXPECT_EQ(stored("language"), QStringLiteral("zh_CN"));
    EXPECT_EQ(stored("store_language"), QStringLiteral("\"zh_CN\""));
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(changed.at(0).at(0).toString(), QStringLiteral("zh_CN"));
    EXPECT_EQ(translator.t(QStringLiteral("confirm")), QStringLiteral("确认"));
}

TEST_F(TranslatorTest, TheStoredChoiceDecidesTheInitialLanguage) {
    struct Case {
        const char *name;
        std::optional<QString> setting; // raw text under "store_language"
        std::optional<QString> language;
        QString applied;
    };
    // "store_language" is asked before "language". Text that is not JSON is taken as it stands, so
    // a bare en becomes en_US. Valid JSON of another type does not pass the question on: 42 gives
    // zh_CN even though "language" holds en_US.
    const QList<Case> cases{
        {"a language not offered in the menu", std::nullopt, "ja", "ja_JP"},
        {"the setting comes first", "\"en_US\"", "ja", "en_US"},
        {"a setting that is not JSON", "en", std::nullopt, "en_US"},
        {"a code outside the list", "\"xx\"", std::nullopt, "zh_CN"},
        {"a setting that is not a text", "42", "en_US", "zh_CN"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir caseDir;
        LocalStore caseStore(caseDir.filePath(QStringLiteral("s.sqlite")));
        if (c.setting)
            caseStore.setValue(QStringLiteral("store_language"), *c.setting);
        if (c.language)
            caseStore.setValue(QStringLiteral("language"), *c.language);
        Translator translator(caseStore);
        translator.applyInitialLanguage();
        EXPECT_EQ(translator.lang(), c.applied);
        // The listed code is written back, not the text that was found: "ja" becomes ja_JP here.
        EXPECT_EQ(caseStore.value(QStringLiteral("language")), c.applied);
        EXPECT_EQ(caseStore.value(QStringLiteral("store_language")), '"' + c.applied + '"');
    }
}

TEST_F(TranslatorTest, ChangingLanguageSwitchesTextsAndRemembersTheChoice) {
    Translator translator(store);
    translator.applyInitialLanguage();
    // Created after the initial language is applied, so the single signal counted below belongs to
    // changeLanguage.
    QSignalSpy changed(&translator, &Translator::languageChanged);

    translator.changeLanguage(QStringLiteral("en"));

    EXPECT_EQ(translator.lang(), QStringLiteral("en_US"));
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(changed.at(0).at(0).toString(), QStringLiteral("en_US"));
    EXPECT_EQ(stored("lang"), QStringLiteral("en_US"));
    EXPECT_EQ(stored("language"), QStringLiteral("en_US"));
    EXPECT_EQ(stored("store_language"), QStringLiteral("\"en_US\""));
    EXPECT_EQ(translator.t(QStringLiteral("confirm")), QStringLiteral("Confirm"));

    // The next start comes back in English.
    Translator next(store);
    // The two translators share only the store, so the choice must have come from there.
    EXPECT_EQ(next.initialLanguage(), QStringLiteral("en_US"));
}

TEST_F(TranslatorTest, LookupFallsBackToChineseThenToTheKeyAndFillsPlaceholders) {
    Translator translator(store);
    // Before any language is applied the fallback table answers.
    EXPECT_EQ(translator.t(QStringLiteral("ok")), QStringLiteral("确定"));

    translator.applyLanguage(QStringLiteral("en_US"));
    EXPECT_EQ(translator.t(QStringLiteral("findDevice"), {{QStringLiteral("count"), 3}}),
              QStringLiteral("3 device(s) found"));
    // Without a value the placeholder stays visible instead of becoming empty.
    EXPECT_EQ(translator.t(QStringLiteral("findDevice")),
              QStringLiteral("{{count}} device(s) found"));
    // Only double braces are placeholders; {count} stays as written although a count is passed.
    EXPECT_TRUE(translator.t(QStringLiteral("sureDeleteSelected"), {{QStringLiteral("count"), 2}})
                    .startsWith(QStringLiteral("Delete the selected {count} macros?")));

    translator.applyLanguage(QStringLiteral("zh_CN"));
    EXPECT_EQ(translator.t(QStringLiteral("findDevice"), {{QStringLiteral("count"), 12}}),
              QStringLiteral("当前发现 12 个设备"));

    for (const Language &language : languages()) {
        translator.applyLanguage(language.code);
        EXPECT_EQ(translator.t(QStringLiteral("createConfigName")),
                  QStringLiteral("createConfigName"))
            << language.code.toStdString();
    }
}

TEST_F(TranslatorTest, AMissingOrPartialTableAnswersFromTheFallback) {
    // A folder with the full fallback table, an English table that lacks most keys, a broken
    // German table and no Japanese table at all.
    QTemporaryDir tables;
    // The fallback is read from the same folder as the other tables, so it has to be there for the
    // missing texts to be answered.
    ASSERT_TRUE(QFile::copy(QStringLiteral(":/i18n/zh_CN.json"), tables.filePath("zh_CN.json")));
    QFile english(tables.filePath(QStringLiteral("en_US.json")));
    ASSERT_TRUE(english.open(QIODevice::WriteOnly));
    english.write(R"({"ok": "OK"})");
    // Closing flushes the buffered text to disk before the translator reads the file.
    english.close();
    QFile german(tables.filePath(QStringLiteral("de_DE.json")));
    ASSERT_TRUE(german.open(QIODevice::WriteOnly));
    // The object is never closed, so the whole table fails to parse and even its "ok" is not used.
    german.write(R"({"ok": "OK", )");
    german.close();

    Translator translator(store, tables.path());
    translator.applyLanguage(QStringLiteral("en_US"));
    EXPECT_EQ(translator.t(QStringLiteral("ok")), QStringLiteral("OK"));
    EXPECT_EQ(translator.t(QStringLiteral("cancel")), QStringLiteral("取消"));

    for (const char *code : {"de_DE", "ja_JP"}) {
        translator.applyLanguage(QString::fromLatin1(code));
        // The language still changes when its table cannot be read; only the texts come from the
        // fallback.
        EXPECT_EQ(translator.lang(), QString::fromLatin1(code));
        EXPECT_EQ(translator.t(QStringLiteral("ok")), QStringLiteral("确定")) << code;
    }
}

} // namespace
