#include "keys/KeyTables.h"

#include "keys/KeyTableData.h"

#include <algorithm>

namespace t3orb::keys {

namespace {

// Indexes built once by the compiler: a direct usage → key-name table and sorted arrays for the
// name lookups, so a lookup is one index or one binary search and never allocates.

constexpr std::array<std::u16string_view, 256> keyNameByUsage = [] {
    std::array<std::u16string_view, 256> index{};
    for (const auto &row : data::usageKeyNames)
        index[row.usage] = row.name;
    return index;
}();

template <typename Row, std::size_t N, typename Key>
constexpr std::array<Row, N> sortedBy(const std::array<Row, N> &rows, Key Row::*key) {
    std::array<Row, N> sorted = rows;
    std::sort(sorted.begin(), sorted.end(),
              [key](const Row &a, const Row &b) { return a.*key < b.*key; });
    return sorted;
}

struct CodeUsage {
    std::u16string_view code;
    Usage usage;
};

constexpr std::optional<Usage> usageOfSymbol(std::u16string_view symbol) {
    for (const auto &row : data::kcUsages) {
        if (row.symbol == symbol)
            return row.usage;
    }
    return std::nullopt;
}

// Every code name resolved through its symbolic name to its usage. A code whose symbolic name
// had no usage would be a broken table, which the compiler rejects here.
constexpr std::array<CodeUsage, data::domCodeToUsage.size()> usageByCode = [] {
    std::array<CodeUsage, data::domCodeToUsage.size()> rows{};
    for (std::size_t i = 0; i < rows.size(); ++i)
        rows[i] = {data::domCodeToUsage[i].code,
                   usageOfSymbol(data::domCodeToUsage[i].symbol).value()};
    return sortedBy(rows, &CodeUsage::code);
}();

constexpr auto labelByCode = sortedBy(data::domCodeLabels, &DomCodeLabel::code);
constexpr auto usageByKeyName = sortedBy(data::usageKeyNames, &UsageKeyName::name);

std::u16string_view toStd(QStringView text) {
    return {text.utf16(), static_cast<std::size_t>(text.size())};
}

template <typename Row, std::size_t N, typename Key>
const Row *find(const std::array<Row, N> &sorted, Key Row::*key, QStringView wanted) {
    const std::u16string_view needle = toStd(wanted);
    const auto it = std::lower_bound(
        sorted.begin(), sorted.end(), needle,
        [key](const Row &row, std::u16string_view value) { return row.*key < value; });
    return it != sorted.end() && (*it).*key == needle ? &*it : nullptr;
}

} // namespace

std::span<const UsageKeyName> usageKeyNames() {
    return data::usageKeyNames;
}
std::span<const KcUsage> kcUsages() {
    return data::kcUsages;
}
std::span<const DomCodeToUsage> domCodeToUsage() {
    return data::domCodeToUsage;
}
std::span<const KcLabel> kcLabels() {
    return data::kcLabels;
}
std::span<const DomCodeLabel> domCodeLabels() {
    return data::domCodeLabels;
}

QStringView keyNameOfUsage(int usage) {
    if (usage < 0 || usage >= static_cast<int>(keyNameByUsage.size()))
        return {};
    return toView(keyNameByUsage[static_cast<std::size_t>(usage)]);
}

std::optional<Usage> usageOfKeyName(QStringView name) {
    // An empty name is "no key", never a match, even though no row has an empty name today.
    if (name.isEmpty())
        return std::nullopt;
    const auto *row = find(usageByKeyName, &UsageKeyName::name, name);
    return row ? std::optional<Usage>(row->usage) : std::nullopt;
}

int macroUsageOfCode(const QString &code) {
    return usageOfCode(code).value_or(0);
}

std::optional<Usage> usageOfCode(QStringView code) {
    const auto *row = find(usageByCode, &CodeUsage::code, code);
    return row ? std::optional<Usage>(row->usage) : std::nullopt;
}

QStringView labelOfCode(QStringView code) {
    const auto *row = find(labelByCode, &DomCodeLabel::code, code);
    return row ? toView(row->label) : QStringView();
}

QString recordedKeyLabel(QStringView code, QStringView keyText) {
    // Lengths count UTF-16 units, as the key texts of stored macros were measured.
    if (keyText.size() == 1 && !keyText.front().isSpace())
        return keyText.toString().toUpper();
    if (keyText.size() == 2)
        return keyText.toString();
    if (const QStringView label = labelOfCode(code); !label.isEmpty())
        return label.toString();
    return keyText.toString();
}

} // namespace t3orb::keys
