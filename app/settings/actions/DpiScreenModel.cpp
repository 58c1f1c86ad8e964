/*
 * Keeps the DPI screen's working copy of the levels and turns user actions into edits of the
 * mouse's configuration record. An action changes the members first, emits changed(), and then, if
 * the context holds a record, edits a copy of it and passes that to writeMouseConfig. In the other
 * direction, layouts replace the levels and limits, and records are read through reread when the
 * context's sync flag asks for it. The current level's value lives in m_liveValue and
 * m_fieldValue, while a drag on another level is kept in m_pending until release.
 */
#include "DpiScreenModel.h"

#include "settings/SettingsLogging.h"

#include "SettingsWrites.h"
#include "context/DeviceContext.h"
#include "protocol/DeviceLayout.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <exception>

namespace t3orb {

namespace {

const QString DpiTab = QStringLiteral("mousedpi");
// What the screen shows before a mouse's layout arrives.
const QString InitialLayout = QStringLiteral("mouse_info_qx7");

// The position in the returned list is the level number. Entries that are not objects are dropped,
// so those after them move up; a missing or mistyped member leaves its field empty.
QList<DpiScreenModel::Level> levelsOf(const nlohmann::ordered_json &groups) {
    QList<DpiScreenModel::Level> levels;
    if (!groups.is_array())
        return levels;
    for (const auto &group : groups) {
        if (!group.is_object())
            continue;
        DpiScreenModel::Level level;
        if (const auto key = group.find("key"); key != group.end() && key->is_string())
            level.key = QString::fromStdString(key->get<std::string>());
        if (const auto color = group.find("dpiColor"); color != group.end() && color->is_string())
            level.color = QString::fromStdString(color->get<std::string>());
        if (const auto value = group.find("dpiValue"); value != group.end() && value->is_number())
            level.value = value->get<int>();
        levels.append(level);
    }
    return levels;
}

} // namespace

DpiScreenModel::DpiScreenModel(DeviceContext &context, QObject *parent)
    : QObject(parent), m_context(context) {
    // Without the initial layout the screen starts with no levels and the default limits, and
    // waits for the context to supply them.
    try {
        const nlohmann::ordered_json layout = loadLayoutDocument(InitialLayout);
        m_levels = levelsOf(layout.value("dpi", nlohmann::ordered_json::array()));
        m_limits = dpi::Limits::fromJson(layout.value("dpiConfig", nlohmann::ordered_json()));
    } catch (const std::exception &error) {
        qCWarning(lcSettings) << "no initial DPI layout:" << error.what();
    }
    m_levelCount = m_limits.defaultCount;
    m_current =
        m_levels.isEmpty() ? 0 : std::clamp(m_limits.defaultSelected, 0, int(m_levels.size()) - 1);
    showLevel(m_current);
    // Tables the context already holds take over here, since the signals connected below report
    // only later changes.
    setLayout();

    connect(&context, &DeviceContext::mouseDPIInfoChanged, this, [this] { setLayout(); });
    connect(&context, &DeviceContext::mouseDPIGroupsChanged, this, [this] { setLayout(); });
    connect(&context, &DeviceContext::currentTabChanged, this, [this] {
        // Moving to another tab raises the flag, which makes syncFromContext read the record
        // again, so values dragged or typed but never committed are gone when the user comes back.
        if (m_context.currentTab() != DpiTab)
            m_context.setDpiSyncData(true);
        else if (m_context.mouseConfigInfo())
            reread(*m_context.mouseConfigInfo());
    });
    connect(&context, &DeviceContext::profileIndexChanged, this,
            [this] { m_context.setDpiSyncData(true); });
    connect(&context, &DeviceContext::dpiSyncDataChanged, this, [this] { syncFromContext(); });
    // A flag raised before any record existed stays up, and raising it again announces nothing:
    // the record's own arrival (or replacement) is what tells the screen to read it then.
    connect(&context, &DeviceContext::mouseConfigInfoChanged, this, [this] { syncFromContext(); });
    connect(&context, &DeviceContext::mouseDpiChanged, this,
            [this] { followMouseLevel(m_context.mouseDpi()); });
    // A new screen has no edits of its own to keep: it shows the record the context holds now.
    if (m_context.mouseConfigInfo()) {
        reread(*m_context.mouseConfigInfo());
        m_context.setDpiSyncData(false);
    }
}

int DpiScreenModel::cardCount() const {
    return std::clamp(m_levelCount, 0, int(m_levels.size()));
}

// The fallback covers both a level outside the list and a level without a value.
int DpiScreenModel::valueOr(int level, int fallback) const {
    if (level < 0 || level >= m_levels.size())
        return fallback;
    return m_levels[level].value.value_or(fallback);
}

// For the current level this is the live value, for another level under the thumb its pending
// value, otherwise the stored one. The clamp affects only what is shown.
int DpiScreenModel::sliderValue(int level) const {
    int value = valueOr(level, dpi::MissingLevelValue);
    if (level == m_current)
        value = m_liveValue;
    else if (m_dragged == level && m_pending.contains(level))
        value = m_pending.value(level);
    return std::clamp(value, m_limits.min, std::max(m_limits.min, m_limits.max));
}

double DpiScreenModel::thumbPosition(int level) const {
    return dpi::positionOf(sliderValue(level), m_limits);
}

// The current level shows the number as typed, such as 812.5, while the others show what a commit
// would store.
QString DpiScreenModel::fieldText(int level) const {
    if (level == m_current)
        return QString::number(m_fieldValue, 'g', 10);
    return QString::number(dpi::committedValue(valueOr(level, dpi::MissingLevelValue), m_limits));
}

// Moves the current level together with its live and field values, which must always describe the
// same level. It does not emit changed(); that is left to the callers.
void DpiScreenModel::showLevel(int level) {
    m_current = level;
    m_liveValue = valueOr(level, dpi::MissingLevelValue);
    m_fieldValue = m_liveValue;
}

void DpiScreenModel::clickCard(int level) {
    if (m_dragged == level)
        return;
    selectLevel(level);
}

// Changes only the index in the record, no DPI values. A number typed for the previous level but
// not committed is overwritten by showLevel.
void DpiScreenModel::selectLevel(int level) {
    if (level < 0 || level >= m_levels.size())
        return;
    showLevel(level);
    emit changed();
    if (std::optional<MouseConfig> config = m_context.mouseConfigInfo()) {
        config->dpi_index = level;
        writeMouseConfig(m_context, *config);
    }
}

void DpiScreenModel::focusField(int level) {
    // Focus on the level that is already current must not cause another write.
    if (level != m_current)
        selectLevel(level);
}

void DpiScreenModel::typeField(int level, const QString &text) {
    if (level != m_current)
        return;
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    // Text that is not a number leaves the last good one in place, and that is what commitField
    // will store.
    if (!ok)
        return;
    m_fieldValue = value;
    emit changed();
}

void DpiScreenModel::commitField() {
    commit(m_current, m_fieldValue);
}

void DpiScreenModel::startDrag(int level) {
    if (level < 0 || level >= m_levels.size())
        return;
    m_dragged = level;
    emit changed();
}

void DpiScreenModel::dragTo(int level, double position) {
    if (m_dragged != level)
        return;
    // A mark can lie below the minimum, so the slider's left end could otherwise give a value
    // under it.
    const int value = std::max(dpi::valueAt(position, m_limits), m_limits.min);
    if (level == m_current) {
        m_liveValue = value;
        m_fieldValue = value;
    } else {
        // Another level's drag stays out of the live value, which belongs to the current level
        // until the release.
        m_pending.insert(level, value);
    }
    emit changed();
}

void DpiScreenModel::releaseDrag(int level) {
    if (m_dragged != level)
        return;
    // Cleared before the commit, so that listeners to changed() already see the drag as finished.
    m_dragged.reset();
    // A thumb pressed but never moved has no pending entry, so the level's own value is used. The
    // release still commits, which makes the level current.
    const int value =
        level == m_current ? m_liveValue : m_pending.value(level, valueOr(level, m_limits.min));
    commit(level, value);
}

// Stores the snapped value, makes the level current and drops its pending drag, so the list,
// slider and field agree before changed() goes out. A drag that ended at 837 is stored as 850 with
// a step of 50.
void DpiScreenModel::commit(int level, std::optional<double> value) {
    if (m_levels.isEmpty() || level < 0 || level >= m_levels.size())
        return;
    const int stored = dpi::committedValue(value, m_limits);
    m_levels[level].value = stored;
    m_liveValue = stored;
    m_fieldValue = stored;
    m_current = level;
    m_pending.remove(level);
    emit changed();
    if (std::optional<MouseConfig> config = m_context.mouseConfigInfo()) {
        config->dpi_index = level;
        // The record gets all its levels from the screen's list, not only the edited one; a level
        // without a value is written as 800.
        for (int i = 0; i < MouseConfig::DpiLevels; ++i)
            config->setDpiValue(i, valueOr(i, dpi::MissingLevelValue));
        writeMouseConfig(m_context, *config);
    }
}

void DpiScreenModel::stepLevel(int level, int steps) {
    // m_dragged is an optional, so the test asks whether any drag is under way, including one on
    // level 0.
    if (level < 0 || level >= m_levels.size() || m_dragged)
        return;
    // The sum is snapped, not the starting value: with a step of 50, one step up from 820 gives
    // 870 and then 850.
    const int target =
        dpi::committedValue(double(sliderValue(level)) + double(steps) * m_limits.step, m_limits);
    // At a limit the target equals what is there and no write is needed. Both values are compared
    // because reread can leave the live value at 800 while the list holds another. A level that is
    // not current is committed anyway, since that selects it.
    if (level == m_current && valueOr(level, -1) == target && m_liveValue == target)
        return;
    commit(level, target);
}

void DpiScreenModel::restoreDefaults() {
    const JsonDocument info = m_context.mouseDPIInfo();
    if (!info) {
        qCInfo(lcSettings) << "mouseDPIInfo is null";
        return;
    }
    // The limits are known before any mouse, the levels only with one: without them there is no
    // default to restore, and an empty list must not replace the screen's levels.
    const QList<Level> groups = levelsOf(m_context.mouseDPIGroups() ? *m_context.mouseDPIGroups()
                                                                    : nlohmann::ordered_json());
    if (groups.isEmpty()) {
        qCInfo(lcSettings) << "mouseDPIGroups is empty";
        return;
    }
    const dpi::Limits defaults = dpi::Limits::fromJson(*info);
    m_levelCount = defaults.defaultCount;
    m_levels = groups;
    m_current = std::clamp(defaults.defaultSelected, 0, int(groups.size()) - 1);
    m_liveValue = valueOr(m_current, m_limits.min);
    m_fieldValue = m_liveValue;
    m_pending.clear();
    emit changed();
    if (std::optional<MouseConfig> config = m_context.mouseConfigInfo()) {
        config->dpi_index = m_current;
        config->dpi_count = m_levelCount;
        config->dpi_flag = m_levelCount;
        // A level without a default value keeps what the record already has.
        for (qsizetype i = 0; i < groups.size(); ++i) {
            if (groups[i].value)
                config->setDpiValue(int(i), *groups[i].value);
        }
        writeMouseConfig(m_context, *config);
    }
}

// Levels beyond the count lose their cards but stay in the list with their values, so raising the
// count brings them back.
void DpiScreenModel::setLevelCount(int count) {
    if (count < 1 || count > m_levels.size())
        return;
    m_levelCount = count;
    // The current level must have a card: with level 5 current, a count of 3 moves it to level 2.
    const bool moved = m_current >= count;
    if (moved)
        showLevel(count - 1);
    emit changed();
    if (std::optional<MouseConfig> config = m_context.mouseConfigInfo()) {
        config->dpi_count = count;
        if (moved)
            config->dpi_index = count - 1;
        writeMouseConfig(m_context, *config);
    }
}

void DpiScreenModel::followMouseLevel(int level) {
    if (m_levels.isEmpty())
        return;
    showLevel(std::clamp(level, 0, int(m_levels.size()) - 1));
    emit changed();
}

void DpiScreenModel::reread(const MouseConfig &config) {
    // The record keeps what the mouse said; the screen indexes only inside its lists.
    const int last = std::max(0, int(m_levels.size()) - 1);
    m_levelCount = std::clamp(config.dpi_count, 1, std::max(1, int(m_levels.size())));
    // An index past the active levels falls back to the last one: index 5 with a count of 3 gives
    // 2. A count of 0 would give -1, which the clamp turns into 0.
    const int current = std::clamp(std::min(config.dpi_index, config.dpi_count - 1), 0, last);
    for (int i = 0; i < MouseConfig::DpiLevels && i < m_levels.size(); ++i) {
        // A 0 in the record means no value, so the list keeps its own.
        if (const int value = config.dpiValue(i); value != 0)
            m_levels[i].value = value;
    }
    m_current = current;
    const int value = config.dpiValue(current);
    m_liveValue = value != 0 ? value : dpi::MissingLevelValue;
    m_fieldValue = m_liveValue;
    emit changed();
}

void DpiScreenModel::setLayout() {
    const JsonDocument info = m_context.mouseDPIInfo();
    const JsonDocument groups = m_context.mouseDPIGroups();
    // Levels and limits are replaced only as a pair, so the signal for the first table changes
    // nothing while the other is still absent.
    if (!info || !groups)
        return;
    m_levels = levelsOf(*groups);
    m_limits = dpi::Limits::fromJson(*info);
    if (!m_levels.isEmpty())
        m_current = std::clamp(m_current, 0, int(m_levels.size()) - 1);
    emit changed();
}

// Reads the record only while the flag is up, so a record that changes with the flag down does not
// overwrite the screen. If lowering the flag is announced in turn, the first check ends that call.
void DpiScreenModel::syncFromContext() {
    if (!m_context.dpiSyncData() || !m_context.mouseConfigInfo())
        return;
    reread(*m_context.mouseConfigInfo());
    m_context.setDpiSyncData(false);
}

} // namespace t3orb
