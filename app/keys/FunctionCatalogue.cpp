/*
 * Turns the constant catalogue into the lists that the assignment panel and the record labels use.
 * Rows become entries and groups of rows become group lists. The tab functions choose groups by
 * operating system and build them anew on each call, while the flat list is built once and covers
 * all systems. The two paths name their groups separately, so a group added to one is not in the
 * other.
 */
#include "keys/FunctionCatalogue.h"

#include "i18n/Translator.h"
#include "keys/FunctionCatalogueData.h"
#include "keys/KeyTables.h"
#include "protocol/NumericField.h"

namespace t3orb::keys {

namespace {

QString text(std::u16string_view view) {
    return toView(view).toString();
}

// The catalogue writes its codes as hex text; they become numbers by the same rule as codes in
// stored data.
int code(std::u16string_view hexText) {
    return static_cast<int>(numericField(text(hexText)));
}

// Fills the fields by position: the third is lang, left empty, and the last four are the codes
// turned into numbers.
FunctionEntry buildEntry(const data::CatalogueEntry &row) {
    return FunctionEntry{text(row.name),  text(row.desc),  QString(),      code(row.type),
                         code(row.code1), code(row.code2), code(row.code3)};
}

FunctionGroup buildGroup(const data::CatalogueGroup &row, bool show) {
    FunctionGroup group{text(row.kind), text(row.name), show, {}};
    group.keycodes.reserve(static_cast<qsizetype>(row.entries.size()));
    for (const data::CatalogueEntry &entry : row.entries)
        group.keycodes.append(buildEntry(entry));
    return group;
}

// Takes pointers to the constant groups, which must not be null; `show` applies to each of them,
// and their order becomes the display order.
FunctionGroupList buildGroups(std::initializer_list<const data::CatalogueGroup *> rows, bool show) {
    FunctionGroupList groups;
    groups.reserve(static_cast<qsizetype>(rows.size()));
    for (const data::CatalogueGroup *row : rows)
        groups.append(buildGroup(*row, show));
    return groups;
}

QList<FunctionEntry> buildFlatList() {
    QList<FunctionEntry> entries;
    auto appendGroup = [&entries](const data::CatalogueGroup &group) {
        for (const data::CatalogueEntry &entry : group.entries)
            entries.append(buildEntry(entry));
    };
    // The spans give the three arrays, of 10, 4 and 3 groups, one common type, which the braced
    // list needs.
    for (auto section : {std::span<const data::CatalogueGroup>(data::universalSection),
                         std::span<const data::CatalogueGroup>(data::windowsSection),
                         std::span<const data::CatalogueGroup>(data::macSection)}) {
        for (const data::CatalogueGroup &group : section)
            appendGroup(group);
    }
    // These two groups are in no tab and come last, so for a record that a section also lists,
    // such as scrollLeft, the section's entry is found first.
    appendGroup(data::extraOtherGroup);
    appendGroup(data::extraDpiGroup);
    return entries;
}

} // namespace

FunctionGroupList systemKeyGroups(OperatingSystem os) {
    switch (os) {
    case OperatingSystem::Windows:
        return buildGroups({&data::universalMouseGroup, &data::universalMultimediaGroup,
                            &data::windowsEfficiencyGroup, &data::windowsSystemGroup},
                           true);
    case OperatingSystem::Mac:
        return buildGroups(
            {&data::universalMouseGroup, &data::universalMultimediaGroup, &data::macSystemGroup},
            true);
    case OperatingSystem::Other:
        break;
    }
    // Other systems get just the two groups with which the Windows and Mac lists also start.
    return buildGroups({&data::universalMouseGroup, &data::universalMultimediaGroup}, true);
}

// The same on each operating system, and collapsed at first, unlike the groups of the other tabs.
FunctionGroupList keyboardKeyGroups() {
    return buildGroups({&data::universalKbLettersGroup, &data::universalKbNumbersGroup,
                        &data::universalKbSymbolsGroup, &data::universalKbFkeysGroup,
                        &data::universalKbEditGroup, &data::universalKbArrowsGroup,
                        &data::universalKbModifiersGroup, &data::universalKbNumpadGroup},
                       false);
}

// windowsEfficiencyGroup is in the system keys tab as well, so on Windows its three functions can
// be picked from two tabs.
FunctionGroupList commandGroups(OperatingSystem os) {
    switch (os) {
    case OperatingSystem::Windows:
        return buildGroups(
            {&data::windowsEditGroup, &data::windowsWindowsGroup, &data::windowsEfficiencyGroup},
            true);
    case OperatingSystem::Mac:
        return buildGroups({&data::macEditGroup, &data::macMacGroup}, true);
    case OperatingSystem::Other:
        break;
    }
    return {};
}

FunctionGroupList groupsOfTab(FunctionTab tab, OperatingSystem os) {
    switch (tab) {
    case FunctionTab::SystemKeys:
        return systemKeyGroups(os);
    case FunctionTab::KeyboardKeys:
        return keyboardKeyGroups();
    case FunctionTab::Commands:
        return commandGroups(os);
    }
    // Reached only by a value outside the enum.
    return {};
}

QString tabLabelKey(FunctionTab tab) {
    switch (tab) {
    case FunctionTab::SystemKeys:
        return QStringLiteral("systemKey");
    case FunctionTab::KeyboardKeys:
        return QStringLiteral("keyboardKey");
    case FunctionTab::Commands:
        return QStringLiteral("order");
    }
    return {};
}

QString assignedKeyName(FunctionTab tab, const FunctionEntry &entry, Translator &translator) {
    return tab == FunctionTab::SystemKeys ? translator.t(entry.name) : entry.name;
}

QList<FunctionEntry> flatFunctionList() {
    // Built once from constant data; callers get a shared copy.
    static const QList<FunctionEntry> entries = buildFlatList();
    return entries;
}

} // namespace t3orb::keys
