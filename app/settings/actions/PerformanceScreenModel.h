#pragma once

#include "Features.h"
#include "settings/LightingModes.h"

#include <QObject>
#include <QStringList>

#include <nlohmann/json_fwd.hpp>

namespace t3orb {

class DeviceContext;
struct MouseConfig;

// The performance screen without its widgets: the shown value of every option and the rules that
// turn a change into a one-field patch of the configuration record. The device context's record
// is the truth; the model shows it anew whenever it changes. Every patch goes through
// applyConfigPatch (SettingsWrites.h), started in the order the user makes the changes.
class PerformanceScreenModel : public QObject {
    Q_OBJECT
public:
    // Sensor switch bits of `sensor_flag`, in the order the screen lists them.
    static constexpr int RippleControl = 0x10;
    static constexpr int AngleSnapping = 0x01;
    static constexpr int MotionSync = 0x20;
    static constexpr int MaxDebounceMs = 20;
    static constexpr int MaxSleepMinutes = 100;
    static constexpr int DefaultSleepMinutes = 20;

    PerformanceScreenModel(DeviceContext &context, Features features, QObject *parent = nullptr);

    const Features &features() const { return m_features; }

    // --- shown values ---
    int reportRate() const { return m_reportRate; }
    // The polling-rate buttons: one fixed "1000" on the cable, where the rate cannot be chosen.
    QStringList reportRateChoices() const;
    bool reportRateChoosable() const;
    int chosenReportRateButton() const;
    int scrollDirection() const { return m_scroll; }
    // Which lift-off button is checked: 1 or 2, or 0 for neither.
    int liftOffChoice() const { return m_liftOff; }
    bool sensorOn(int bit) const { return (m_sensorFlag & bit) != 0; }
    int debounceMs() const { return m_debounce; }
    int sleepMinutes() const { return m_sleep; }
    bool neverSleep() const { return m_sleep == 0; }
    int rememberedSleepMinutes() const { return m_rememberedSleep; }
    bool wakeUp() const { return m_wakeUp == 1; }
    bool moveLight() const { return m_moveLight == 1; }
    int lightingEffect() const { return m_lightingEffect; }
    // The lighting panel: only in builds with lighting, for a mouse that has lights.
    bool lightingPanelShown() const;
    const lighting::ModeSet &lightingSet() const;

    // --- what the user does; each change writes one field ---
    void toggleSensor(int bit);
    void setDebounce(int milliseconds);
    void chooseReportRate(int index);
    void chooseScrollDirection(int direction);
    void chooseLiftOff(int millimetres);
    void toggleWakeUp();
    void toggleMoveLight();
    // While the sleep slider is dragged: only the shown value (and the tick) follow.
    void dragSleep(int minutes);
    void releaseSleep(int minutes);
    void setNeverSleepTicked(bool ticked);
    // The effect goes to the mouse at once, then into the whole record.
    void chooseLightingEffect(int value);

    // The record's values on screen; nothing is sent.
    void show(const MouseConfig &config);

signals:
    void changed();

private:
    void write(const char *field, int value);
    bool wired() const;
    QString lightingMatchName() const;

    DeviceContext &m_context;
    Features m_features;
    int m_reportRate = 3;
    int m_lightingEffect = 0;
    int m_scroll = 0;
    int m_liftOff = 0;
    int m_wakeUp = 0;
    int m_moveLight = 0;
    int m_sensorFlag = 0;
    int m_debounce = 0;
    int m_sleep = DefaultSleepMinutes;
    int m_rememberedSleep = DefaultSleepMinutes;
};

} // namespace t3orb
