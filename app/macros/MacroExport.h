#pragma once

#include "protocol/Macro.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace t3orb {

// What an export hands to the save dialog: a suggested file name and the file's bytes.
struct MacroFile {
    QString fileName;
    QByteArray content;
};

// "macro_" + the name with / \ ? % * : | " < > as "_" + ".json"; "macro_macro.json" for an empty
// name.
QString singleMacroFileName(const QString &macroName);
// The archive entry of a macro: its name with \ / : * ? " < > | as "_" + ".json", or
// "macro_" + `position` when the name is empty; " (1)", " (2)" … before ".json" while the name is
// in `taken` ("manifest.json" always is).
QString macroEntryName(const QString &macroName, int position, const QList<QString> &taken);
// "macros_20250307_0905.zip", or "macros_selected_20250307_0905.zip", from local time.
QString macroSetFileName(const QDateTime &localTime, bool selected);

// One macro as its own document.
MacroFile exportMacro(const Macro &macro);
// Every macro but the rapid-fire macro, in list order, with a manifest of {index, name, file};
// nothing when the archive cannot be made.
std::optional<MacroFile> exportAllMacros(const MacroList &macros, const QDateTime &localTime);
// The user macros at `positions` (ascending, each once), with a manifest of
// {originalIndex, name, file}.
std::optional<MacroFile> exportSelectedMacros(const MacroList &macros, const QList<int> &positions,
                                              const QDateTime &localTime);

} // namespace t3orb
