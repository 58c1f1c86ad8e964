/*
 * Builds the files a user saves: one macro as a JSON document, or a ZIP archive with a document
 * per macro and a manifest. exportAllMacros and exportSelectedMacros both collect pointers into
 * the caller's list, leave out the rapid-fire macro and hand the rest to buildSet. They differ in
 * the macros they pick and in the position the manifest records. buildSet names the entries one
 * after another, because macroEntryName must know the names already given out.
 */
#include "MacroExport.h"

#include "MacroJson.h"
#include "MacroRules.h"
#include "ZipArchive.h"

#include <nlohmann/json.hpp>

namespace t3orb {

namespace {

const QString ManifestName = QStringLiteral("manifest.json");

QString replaceEach(QString text, QStringView characters) {
    for (QChar &c : text) {
        if (characters.contains(c))
            c = u'_';
    }
    return text;
}

// Points into the caller's MacroList, so it must not outlive that list or a change to it; here it
// lives within one export call.
struct Exported {
    int position; // in the full list
    const Macro *macro;
};

// Entries and manifest; `indexKey` names the manifest's position member, `positionOf` gives it.
template <typename PositionOf>
std::optional<QByteArray> buildSet(const QList<Exported> &exported, const char *indexKey,
                                   PositionOf positionOf) {
    QList<std::pair<QString, QByteArray>> entries;
    QList<QString> taken;
    nlohmann::ordered_json manifest = nlohmann::ordered_json::array();
    for (qsizetype i = 0; i < exported.size(); ++i) {
        const Exported &item = exported[i];
        const int position = positionOf(item, static_cast<int>(i));
        // The position also names a macro without a name, so "macro_5.json" agrees with the
        // position 5 in the manifest.
        const QString entry = macroEntryName(item.macro->name, position, taken);
        // Recorded before the next macro is named, so that a second "Jump" becomes "Jump
        // (1).json".
        taken.append(entry);
        entries.append({entry, macroDocument(*item.macro)});
        manifest.push_back({{indexKey, position},
                            {"name", item.macro->name.toStdString()},
                            {"file", entry.toStdString()}});
    }
    // Written last, when all entry names are known. The replace handler swaps invalid UTF-8 for a
    // substitute character where dump would otherwise throw.
    entries.append(
        {ManifestName, QByteArray::fromStdString(manifest.dump(
                           2, ' ', false, nlohmann::ordered_json::error_handler_t::replace))});
    return writeZip(entries);
}

} // namespace

QString singleMacroFileName(const QString &macroName) {
    const QString name = macroName.isEmpty() ? QStringLiteral("macro") : macroName;
    return QStringLiteral("macro_") + replaceEach(name, u"/\\?%*:|\"<>") + QStringLiteral(".json");
}

QString macroEntryName(const QString &macroName, int position, const QList<QString> &taken) {
    const QString stem = macroName.isEmpty() ? QStringLiteral("macro_%1").arg(position)
                                             : replaceEach(macroName, u"\\/:*?\"<>|");
    QString entry = stem + QStringLiteral(".json");
    // An entry called like the manifest would hide the manifest and never be imported.
    for (int n = 1; taken.contains(entry) || entry == ManifestName; ++n)
        entry = QStringLiteral("%1 (%2).json").arg(stem).arg(n);
    return entry;
}

QString macroSetFileName(const QDateTime &localTime, bool selected) {
    return (selected ? QStringLiteral("macros_selected_") : QStringLiteral("macros_")) +
           localTime.toString(QStringLiteral("yyyyMMdd_HHmm")) + QStringLiteral(".zip");
}

MacroFile exportMacro(const Macro &macro) {
    return {singleMacroFileName(macro.name), macroDocument(macro)};
}

std::optional<MacroFile> exportAllMacros(const MacroList &macros, const QDateTime &localTime) {
    QList<Exported> exported;
    for (qsizetype i = 0; i < macros.size(); ++i) {
        if (!isFireKeyMacro(macros[i]))
            exported.append({static_cast<int>(i), &macros[i]});
    }
    // Counts the exported macros, not the places in the full list: with the rapid-fire macro at 0,
    // the macro at 1 gets index 0.
    auto bytes = buildSet(exported, "index", [](const Exported &, int i) { return i; });
    if (!bytes)
        return std::nullopt;
    return MacroFile{macroSetFileName(localTime, false), std::move(*bytes)};
}

std::optional<MacroFile> exportSelectedMacros(const MacroList &macros, const QList<int> &positions,
                                              const QDateTime &localTime) {
    QList<Exported> exported;
    for (int position : positionsWithin(positions, macros.size())) {
        if (!isFireKeyMacro(macros[position]))
            exported.append({position, &macros[position]});
    }
    // Keeps the place in the full list: macros chosen at 2 and 5 are recorded as 2 and 5, not as 0
    // and 1.
    auto bytes = buildSet(exported, "originalIndex",
                          [](const Exported &item, int) { return item.position; });
    if (!bytes)
        return std::nullopt;
    return MacroFile{macroSetFileName(localTime, true), std::move(*bytes)};
}

} // namespace t3orb
