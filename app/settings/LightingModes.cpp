/*
 * Holds the table of lighting effect sets and picks a set for a mouse by looking for key fragments
 * in its name. matchName builds the string that chooseSet and hasLighting search, and effectIndex
 * then finds an effect's place in the chosen set. The table is built once and lives until the
 * program ends, so the references handed out stay valid.
 */
#include "LightingModes.h"

namespace t3orb::lighting {

namespace {

// Numbers the effects in list order from firstValue. The order of the keys therefore fixes the
// value sent to the mouse as well as the display order: inserting or moving a key renumbers those
// after it.
QList<Effect> effects(std::initializer_list<const char *> keys, int firstValue = 0) {
    QList<Effect> list;
    int value = firstValue;
    for (const char *key : keys)
        list.append({value++, QString::fromLatin1(key)});
    return list;
}

bool containsAnyKey(const QString &name, const QStringList &keys) {
    for (const QString &key : keys) {
        if (name.contains(key, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

} // namespace

const QList<ModeSet> &modeSets() {
    // The same label can have different values: turnOffTheLight is 0 in singleColor and colorMany
    // but 6 in color61, so a value means something only together with its set.
    static const QList<ModeSet> sets{
        {QStringLiteral("singleColor"),
         effects({"turnOffTheLight", "red", "green", "blue", "yellow", "cyan", "purple", "white"})},
        {QStringLiteral("color61"),
         effects({"wave", "neonLight", "touringFlash", "yoyoBall", "unidirectionalFlashing",
                  "circularBreathing", "turnOffTheLight"})},
        {QStringLiteral("colorMany"),
         effects({"turnOffTheLight", "rainbowFlash", "waveAndFlowingLight", "colorfulStretch",
                  "yoYoFlash", "horseRacing", "mixedColorBreathing", "brilliantAndColorful",
                  "colorfulCoverage1", "colorfulCoverage2", "colorfulBreath", "meteorShower",
                  "neonFlashing", "colorfulFollow"})},
    };
    return sets;
}

// Joining both parts lets a key match either the product name or the device id.
QString matchName(const QString &productName, const QString &deviceId) {
    return productName + u' ' + deviceId;
}

const ModeSet &chooseSet(const QString &name, const QList<SetListEntry> &setList) {
    const QList<ModeSet> &sets = modeSets();
    const auto byId = [&](const QString &id) -> const ModeSet * {
        for (const ModeSet &set : sets) {
            if (set.id == id)
                return &set;
        }
        return nullptr;
    };
    for (const SetListEntry &entry : setList) {
        if (!containsAnyKey(name, entry.keys))
            continue;
        // An entry that matches but names an unknown set does not end the search; later entries
        // still get their turn.
        if (const ModeSet *set = byId(entry.configId))
            return *set;
    }
    const ModeSet *fallback = byId(DefaultSetId);
    // The first set stands in if the default id is ever taken out of the table, so the table must
    // not be empty.
    return fallback ? *fallback : sets.first();
}

bool hasLighting(const QString &name, const QList<QStringList> &noLightingList) {
    for (const QStringList &keys : noLightingList) {
        if (containsAnyKey(name, keys))
            return false;
    }
    return true;
}

// Searches by value instead of using it as an index, so sets whose numbering does not start at 0
// work too.
int effectIndex(const ModeSet &set, int value) {
    for (qsizetype i = 0; i < set.effects.size(); ++i) {
        if (set.effects[i].value == value)
            return int(i);
    }
    return -1;
}

} // namespace t3orb::lighting
