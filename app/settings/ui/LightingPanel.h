#pragma once

#include "SettingPanel.h"

namespace t3orb {
class DeviceContext;
class PerformanceScreenModel;
} // namespace t3orb

namespace t3orb::ui {

class DropDown;

// "Lighting Settings" on the performance screen: the effects of the mouse's lighting set in a
// drop-down, the shown effect current.
class LightingPanel : public SettingPanel {
    Q_OBJECT
public:
    LightingPanel(DeviceContext &context, PerformanceScreenModel &model, QWidget *parent = nullptr);

    DropDown *dropDown() const { return m_dropDown; }
    void refresh();

private:
    DeviceContext &m_context;
    PerformanceScreenModel &m_model;
    DropDown *m_dropDown;
};

} // namespace t3orb::ui
