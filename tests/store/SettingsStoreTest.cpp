/*
 * Checks, by looking at the LocalStore underneath, that settings are stored as JSON text under the
 * key with store_ in front: text gets quotes on the way in and loses them on the way out.
 */
#include "store/SettingsStore.h"
#include "store/LocalStore.h"

#include <QTemporaryDir>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

using t3orb::LocalStore;
using t3orb::SettingsStore;

TEST(SettingsStoreTest, KeepsJsonTextUnderThePrefixedKey) {
    QTemporaryDir dir;
    LocalStore store(dir.filePath(QStringLiteral("s.sqlite")));
    SettingsStore settings(store);

    settings.setText(QStringLiteral("language"), QStringLiteral("zh_CN"));
    EXPECT_EQ(store.value(QStringLiteral("store_language")), QStringLiteral("\"zh_CN\""));
    EXPECT_EQ(settings.text(QStringLiteral("language")), QStringLiteral("zh_CN"));

    // Each inner pair starts with a string, so this list becomes an object; b stays before a.
    settings.setValue(QStringLiteral("numbers"), nlohmann::ordered_json{{"b", 1}, {"a", 2}});
    EXPECT_EQ(store.value(QStringLiteral("store_numbers")), QStringLiteral(R"({"b":1,"a":2})"));

    // Text written by someone else that is not JSON reads back as that text.
    store.setValue(QStringLiteral("store_language"), QStringLiteral("en_US"));
    EXPECT_EQ(settings.text(QStringLiteral("language")), QStringLiteral("en_US"));

    EXPECT_EQ(settings.value(QStringLiteral("absent")), std::nullopt);
}
