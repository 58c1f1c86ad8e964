/*
 * Keeps the values the performance screen shows and sends the user's changes to the configuration
 * record. A new record is copied into the members by show; a user action sets its member, emits
 * changed() so the screen reacts at once, and starts a patch with just that field through write.
 * Dragging the sleep slider is the exception, as it writes nothing until release. The connect mode
 * is not copied but read from the context whenever it is needed.
 */
#include "PerformanceScreenModel.h"

#include "SettingsWrites.h"
#include "context/ContextLogging.h"
#include "context/DeviceContext.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace t3orb {

namespace {
constexpr int SensorBits = PerformanceScreenModel::RippleControl |
                           PerformanceScreenModel::AngleSnapping |
                           PerformanceScreenModel::MotionSync;
// The position in this list is the code stored in report_rate: 0 stands for 125 and 3 for 1000.
const QStringList ReportRates{QStringLiteral("125"), QStringLiteral("250"), QStringLiteral("500"),
                              QStringLiteral("1000")};
} // namespace

PerformanceScreenModel::PerformanceScreenModel(DeviceContext &context, Features features,
                                               QObject *parent)
    : QObject(parent), m_context(context), m_features(std::move(features)) {
    connect(&context, &DeviceContext::mouseConfigInfoChanged, this, [this] {
        if (m_context.mouseConfigInfo())
            show(*m_context.mouseConfigInfo());
    });
    connect(&context, &DeviceContext::mouseReportRateChanged, this, [this] {
        m_reportRate = m_context.mouseReportRate();
        emit changed();
    });
    // No member changes with the connect mode, but the report rate choices derived from it do, so
    // the signal is passed on.
    connect(&context, &DeviceContext::connectModeChanged, this, &PerformanceScreenModel::changed);
    // The connections report only later changes, so a record that is already there is shown here.
    if (context.mouseConfigInfo())
        show(*context.mouseConfigInfo());
}

bool PerformanceScreenModel::wired() const {
    return m_context.connectMode() == WiredMode;
}

QStringList PerformanceScreenModel::reportRateChoices() const {
    return wired() ? QStringList{ReportRates.last()} : ReportRates;
}

bool PerformanceScreenModel::reportRateChoosable() const {
    return !wired();
}

// The result is a position in reportRateChoices, which has a single entry on the cable.
// m_reportRate is kept meanwhile, so the earlier choice shows again behind the receiver.
int PerformanceScreenModel::chosenReportRateButton() const {
    return wired() ? 0 : m_reportRate;
}

void PerformanceScreenModel::show(const MouseConfig &config) {
    m_reportRate = config.reportRateCode();
    m_lightingEffect = config.lighting_effect;
    m_scroll = config.scroll_flag;
    m_debounce = config.key_respond;
    // Values other than 1 and 2 become 0, which matches neither of the choices chooseLiftOff
    // accepts.
    m_liftOff = config.lod_value == 1 || config.lod_value == 2 ? config.lod_value : 0;
    m_wakeUp = config.wakeup_flag;
    m_moveLight = config.move_light_flag;
    m_sensorFlag = config.sensor_flag;
    m_sleep = config.sleep_light;
    // Once something other than the default is remembered, later records leave it alone. Otherwise
    // the 0 written by ticking never-sleep would come back and wipe the time that unticking
    // restores.
    if (m_rememberedSleep == DefaultSleepMinutes)
        m_rememberedSleep = config.sleep_light == 0 ? DefaultSleepMinutes : config.sleep_light;
    emit changed();
}

// The double braces build an object with one member, so the patch names no other setting.
void PerformanceScreenModel::write(const char *field, int value) {
    // Started, not awaited: the context outlives this screen and orders the writes itself.
    m_context.work().start(applyConfigPatch(m_context, nlohmann::ordered_json{{field, value}}),
                           lcContext(), "configuration update");
}

void PerformanceScreenModel::toggleSensor(int bit) {
    if ((bit & SensorBits) == 0)
        return;
    // Only the three known bits are kept: a stray bit from the mouse goes with the next write.
    m_sensorFlag = (m_sensorFlag & SensorBits) ^ bit;
    emit changed();
    write("sensor_flag", m_sensorFlag);
}

void PerformanceScreenModel::setDebounce(int milliseconds) {
    m_debounce = std::clamp(milliseconds, 0, MaxDebounceMs);
    emit changed();
    write("key_respond", m_debounce);
}

// Refused on the cable, where the index would refer to the one-entry list and not to the code
// written here.
void PerformanceScreenModel::chooseReportRate(int index) {
    if (wired() || index < 0 || index >= ReportRates.size())
        return;
    m_reportRate = index;
    emit changed();
    write("report_rate", index);
}

void PerformanceScreenModel::chooseScrollDirection(int direction) {
    if (direction != 0 && direction != 1)
        return;
    m_scroll = direction;
    emit changed();
    write("scroll_flag", direction);
}

void PerformanceScreenModel::chooseLiftOff(int millimetres) {
    if (millimetres != 1 && millimetres != 2)
        return;
    m_liftOff = millimetres;
    emit changed();
    write("lod_value", millimetres);
}

void PerformanceScreenModel::toggleWakeUp() {
    // Anything but 1 counts as off, so an unexpected value from the record becomes 1 on the first
    // toggle.
    m_wakeUp = m_wakeUp == 1 ? 0 : 1;
    emit changed();
    write("wakeup_flag", m_wakeUp);
}

void PerformanceScreenModel::toggleMoveLight() {
    m_moveLight = m_moveLight == 1 ? 0 : 1;
    emit changed();
    write("move_light_flag", m_moveLight);
}

bool PerformanceScreenModel::lightingPanelShown() const {
    return m_features.lightMode && lighting::hasLighting(lightingMatchName());
}

const lighting::ModeSet &PerformanceScreenModel::lightingSet() const {
    return lighting::chooseSet(lightingMatchName());
}

// Without a connected mouse the product name is empty and only the device id can match.
QString PerformanceScreenModel::lightingMatchName() const {
    const std::shared_ptr<MouseProtocol> &mouse = m_context.connectedMouse();
    return lighting::matchName(mouse ? mouse->productName : QString(), m_context.deviceId());
}

void PerformanceScreenModel::chooseLightingEffect(int value) {
    if (!lightingPanelShown())
        return;
    m_lightingEffect = value;
    emit changed();
    // The effect goes to the mouse as a light mode and into the record as a field. show takes the
    // effect from the record, so without the second step the next record would bring the old one
    // back.
    t3orb::sendLightMode(m_context, value);
    write("lighting_effect", value);
}

// Only moves the shown value; the remembered time and the record wait for releaseSleep, so a drag
// does not cause a stream of writes.
void PerformanceScreenModel::dragSleep(int minutes) {
    m_sleep = std::clamp(minutes, 0, MaxSleepMinutes);
    emit changed();
}

void PerformanceScreenModel::releaseSleep(int minutes) {
    m_sleep = std::clamp(minutes, 0, MaxSleepMinutes);
    // 0 means never sleep and is no time to return to, so the default is remembered in its place.
    m_rememberedSleep = m_sleep == 0 ? DefaultSleepMinutes : m_sleep;
    emit changed();
    write("sleep_light", m_sleep);
}

// Ticking leaves m_rememberedSleep alone, so unticking restores the time chosen before.
void PerformanceScreenModel::setNeverSleepTicked(bool ticked) {
    m_sleep = ticked ? 0 : m_rememberedSleep;
    emit changed();
    write("sleep_light", m_sleep);
}

} // namespace t3orb
