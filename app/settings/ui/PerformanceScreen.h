#pragma once

#include "Features.h"

#include <QList>
#include <QWidget>

namespace t3orb {
class DeviceContext;
class PerformanceScreenModel;
} // namespace t3orb

namespace t3orb::ui {

class LightingPanel;
class RadioGroup;
class SettingPanel;
class SwitchRow;
class TickBox;
class ToggleSwitch;
class UnitSlider;

// The "mouseconfig" tab: two columns of panels (sensor switches, lighting, wake on movement,
// debounce time | sleep, polling rate, scroll direction, lights off while moving, lift-off
// distance); panels whose feature this build lacks are absent. It shows
// PerformanceScreenModel's values and forwards every change to it.
class PerformanceScreen : public QWidget {
    Q_OBJECT
public:
    PerformanceScreen(DeviceContext &context, Features features, QWidget *parent = nullptr);

    PerformanceScreenModel &model() const { return *m_model; }
    // For tests and the keyboard: the controls by what they set.
    SwitchRow *sensorRow(int bit) const;
    UnitSlider *debounceSlider() const { return m_debounce; }
    UnitSlider *sleepSlider() const { return m_sleep; }
    TickBox *neverSleepTick() const { return m_neverSleep; }
    RadioGroup *pollingRate() const { return m_polling; }
    RadioGroup *scrollDirection() const { return m_scroll; }
    RadioGroup *liftOff() const { return m_liftOff; }
    ToggleSwitch *wakeUpSwitch() const { return m_wakeUp; }
    ToggleSwitch *moveLightSwitch() const { return m_moveLight; }
    LightingPanel *lightingPanel() const { return m_lighting; }

private:
    void refresh();
    void retranslate();
    QString titleWithUnit(const QString &key, const QString &unit) const;

    DeviceContext &m_context;
    PerformanceScreenModel *m_model;
    SettingPanel *m_sensorPanel;
    QList<SwitchRow *> m_sensorRows;
    LightingPanel *m_lighting = nullptr;
    SettingPanel *m_wakeUpPanel = nullptr;
    ToggleSwitch *m_wakeUp = nullptr;
    SettingPanel *m_debouncePanel;
    UnitSlider *m_debounce;
    SettingPanel *m_sleepPanel = nullptr;
    UnitSlider *m_sleep = nullptr;
    TickBox *m_neverSleep = nullptr;
    SettingPanel *m_pollingPanel;
    RadioGroup *m_polling;
    SettingPanel *m_scrollPanel;
    RadioGroup *m_scroll;
    SettingPanel *m_moveLightPanel = nullptr;
    ToggleSwitch *m_moveLight = nullptr;
    SettingPanel *m_liftOffPanel;
    RadioGroup *m_liftOff;
};

} // namespace t3orb::ui
