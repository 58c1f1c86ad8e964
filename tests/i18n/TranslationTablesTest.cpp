/*
 * Reads the JSON tables from the program's resources and holds each against the Chinese one, so a
 * key added to or dropped from a single language fails here.
 */
#include "i18n/TranslationTables.h"
#include "i18n/Languages.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace t3orb;

// The tables built into the program: one per language, all with the fallback table's keys,
// none with an empty text.
TEST(TranslationTablesTest, TheTwentyBuiltInTablesAgree) {
    const QStringList files =
        QDir(QStringLiteral(":/i18n")).entryList({QStringLiteral("*.json")}, QDir::Files);
    ASSERT_EQ(files.size(), 20);

    TranslationTable fallback;
    QString error;
    ASSERT_TRUE(
        TranslationTables::readTable(QStringLiteral(":/i18n/zh_CN.json"), &fallback, &error))
        << error.toStdString();
    // Adding or removing a text means changing this number along with all the tables.
    EXPECT_EQ(fallback.size(), 336);
    // The translator tests expect this key to come back as itself, which needs it absent from the
    // tables.
    EXPECT_FALSE(fallback.contains(QStringLiteral("createConfigName")));

    for (const Language &language : languages()) {
        SCOPED_TRACE(language.code.toStdString());
        const QString file = language.fileName + QStringLiteral(".json");
        ASSERT_TRUE(files.contains(file));
        TranslationTable table;
        ASSERT_TRUE(TranslationTables::readTable(QStringLiteral(":/i18n/") + file, &table, &error))
            << error.toStdString();
        // Sorted on both sides so that only the set of keys counts, not their order.
        QStringList keys = table.keys(), expected = fallback.keys();
        keys.sort();
        expected.sort();
        EXPECT_EQ(keys, expected);
        for (auto it = table.cbegin(); it != table.cend(); ++it)
            EXPECT_FALSE(it.value().trimmed().isEmpty()) << it.key().toStdString();
    }
}
