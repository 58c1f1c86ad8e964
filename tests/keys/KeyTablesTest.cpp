#include "keys/KeyTables.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

using namespace t3orb::keys;

namespace {

QString text(std::u16string_view view) {
    return toView(view).toString();
}

template <typename Rows, typename Key>
std::set<std::u16string_view> duplicateKeys(const Rows &rows, Key key) {
    std::set<std::u16string_view> seen;
    std::set<std::u16string_view> duplicates;
    for (const auto &row : rows) {
        if (!seen.insert(row.*key).second)
            duplicates.insert(row.*key);
    }
    return duplicates;
}

} // namespace

// The tables share one set of rows: a code's symbol must have a usage, a code's label is its
// symbol's label, and no lookup key may appear twice (a lookup would silently pick one).
TEST(KeyTables, AgreeWithEachOther) {
    std::map<std::u16string_view, Usage> usageOfSymbol;
    for (const auto &row : kcUsages())
        usageOfSymbol[row.symbol] = row.usage;
    std::map<std::u16string_view, std::u16string_view> labelOfSymbol;
    for (const auto &row : kcLabels())
        labelOfSymbol[row.symbol] = row.label;

    std::vector<std::pair<std::u16string_view, std::u16string_view>> expectedLabels;
    for (const auto &row : domCodeToUsage()) {
        EXPECT_TRUE(usageOfSymbol.count(row.symbol)) << text(row.symbol).toStdString();
        if (const auto label = labelOfSymbol.find(row.symbol); label != labelOfSymbol.end())
            expectedLabels.emplace_back(row.code, label->second);
    }
    std::vector<std::pair<std::u16string_view, std::u16string_view>> labels;
    for (const auto &row : domCodeLabels())
        labels.emplace_back(row.code, row.label);
    EXPECT_EQ(labels, expectedLabels);

    for (const auto &row : kcLabels())
        EXPECT_TRUE(usageOfSymbol.count(row.symbol)) << text(row.symbol).toStdString();

    std::set<int> usages;
    for (const auto &row : usageKeyNames())
        EXPECT_TRUE(usages.insert(row.usage).second) << int(row.usage);
    EXPECT_TRUE(duplicateKeys(usageKeyNames(), &UsageKeyName::name).empty());
    EXPECT_TRUE(duplicateKeys(kcUsages(), &KcUsage::symbol).empty());
    EXPECT_TRUE(duplicateKeys(domCodeToUsage(), &DomCodeToUsage::code).empty());
    EXPECT_TRUE(duplicateKeys(kcLabels(), &KcLabel::symbol).empty());
}

TEST(KeyTables, KeyNameOfUsage) {
    const struct {
        int usage;
        QString name;
    } cases[] = {
        {0x04, "A"},
        {0x27, "0"},
        {0x31, "\\"},
        {0x34, "'"},
        {0x35, "`"},
        {0x4F, text(u"\u2192")},
        {0x52, text(u"\u2191")},
        {0x58, "Num Enter"},
        {0x64, "Intl \\"}, // a key name without a symbolic name
        {0x65, "Menu"},
        {0xE7, "RGUI"},
        {0x32, ""}, // in no table
        {0x68, ""}, // F13 has a label but no key name
        {0xA8, ""},
        {0x00, ""},
        {-1, ""},
        {256, ""},
        {0x104, ""}, // must not wrap around to 0x04
    };
    for (const auto &c : cases)
        EXPECT_EQ(keyNameOfUsage(c.usage).toString(), c.name) << c.usage;
}

TEST(KeyTables, UsageOfKeyNameIsTheReverseOfKeyNames) {
    for (const auto &row : usageKeyNames())
        EXPECT_EQ(usageOfKeyName(toView(row.name)), row.usage) << text(row.name).toStdString();
    // Names are matched exactly: the catalogue's own spellings and other cases are no key names.
    for (const QString name : {"", "a", "Up", "CapsLock", "Intl", "KC_A", "LCtrl"})
        EXPECT_EQ(usageOfKeyName(name), std::nullopt) << name.toStdString();
}

TEST(KeyTables, UsageOfCode) {
    const struct {
        QString code;
        std::optional<Usage> usage;
    } cases[] = {
        {"KeyA", 0x04},          {"Digit0", 0x27},          {"Comma", 0x36},
        {"NumpadComma", 0x36},                              // the main comma, not the keypad's
        {"MetaLeft", 0xE3},      {"OSLeft", 0xE3},          // older name of the GUI keys
        {"OSRight", 0xE7},       {"AudioVolumeMute", 0xA8}, // off the page's own 0x7F..0x81
        {"AudioVolumeUp", 0xA9}, {"AudioVolumeDown", 0xAA}, {"IntlYen", 0x89},
        {"F24", 0x73},           {"NumpadEqual", 0x67},     {"IntlBackslash", std::nullopt},
        {"", std::nullopt},      {"keya", std::nullopt}, // stored names compare exactly
        {"KeyA ", std::nullopt}, {"KC_A", std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(usageOfCode(c.code), c.usage) << c.code.toStdString();
}

TEST(KeyTables, LabelOfCode) {
    const struct {
        QString code;
        QString label;
    } cases[] = {
        {"KeyZ", "Z"},
        {"Digit3", "3 #"},
        {"Backslash", "\\ |"},
        {"Quote", "' \""},
        {"Backquote", "`"},
        {"NumpadDivide", text(u"\u00F7")},
        {"NumpadMultiply", text(u"\u00D7")},
        {"NumpadSubtract", "-"},
        {"NumLock", "N.Lck"},
        {"IntlRo", "/"},
        {"NumpadComma", ", <"},
        {"OSRight", "R-WIN"},
        {"F13", "F13"},
        {"F14", ""}, // F14..F24 and the yen key have usages but no labels
        {"IntlYen", ""},
        {"IntlBackslash", ""},
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(labelOfCode(c.code).toString(), c.label) << c.code.toStdString();
}

TEST(KeyTables, RecordedKeyLabel) {
    const struct {
        QString code;
        QString keyText;
        QString label;
    } cases[] = {
        {"KeyQ", "q", "Q"},
        {"Digit2", "@", "@"},            // a shifted digit shows its symbol
        {"KeyS", text(u"\u00DF"), "SS"}, // full upper-casing
        {"Space", " ", "SPACE"},         // white space falls through to the label
        {"Enter", "\r", "ENTER"},
        {"ShiftLeft", "Shift", "L-SHIFT"},
        {"KeyA", "ab", "ab"},  // two characters stay as they are
        {"F14", "F14", "F14"}, // no label: the key text
        {"F14", "", ""},
        {"", QString(), ""},
        {"IntlBackslash", "Unidentified", "Unidentified"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(recordedKeyLabel(c.code, c.keyText), c.label)
            << c.code.toStdString() << " / " << c.keyText.toStdString();
}
