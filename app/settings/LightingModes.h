#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace t3orb::lighting {

struct Effect {
    int value;        // the number the mouse knows the effect by
    QString labelKey; // translation key of its name
};

struct ModeSet {
    QString id;
    QList<Effect> effects; // display order
};

// Ties models to a set by fragments of their name; `configId` names a set of the table.
struct SetListEntry {
    QStringList keys;
    QString configId;
};

// The lighting hardware of each model numbers its effects its own way.
const QList<ModeSet> &modeSets();
inline const QString DefaultSetId = QStringLiteral("color61");

// "<product name> <device id>": what the set and no-lighting lists are matched against.
QString matchName(const QString &productName, const QString &deviceId);
// The first entry with a key inside `matchName` (any case) and a known set, else the default set.
const ModeSet &chooseSet(const QString &matchName, const QList<SetListEntry> &setList = {});
// False when a key of the no-lighting list occurs in `matchName` (any case).
bool hasLighting(const QString &matchName, const QList<QStringList> &noLightingList = {});
// Position of `value` in the set, or -1 when the set has no such effect (the drop-down then shows
// the first effect's name and highlights none).
int effectIndex(const ModeSet &set, int value);

} // namespace t3orb::lighting
