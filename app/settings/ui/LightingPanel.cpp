/*
 * Offers the lighting set's effects by translated name and passes the picked effect's value to the
 * model. The panel listens to neither model nor language changes, so its owner must call refresh()
 * after both.
 */
#include "LightingPanel.h"

#include "context/DeviceContext.h"
#include "settings/LightingModes.h"
#include "settings/actions/PerformanceScreenModel.h"
#include "widgets/DropDown.h"

namespace t3orb::ui {

LightingPanel::LightingPanel(DeviceContext &context, PerformanceScreenModel &model, QWidget *parent)
    : SettingPanel(parent), m_context(context), m_model(model), m_dropDown(new DropDown(this)) {
    m_dropDown->setMaximumWidth(320);
    addBody(m_dropDown);
    connect(m_dropDown, &DropDown::activated, &model, [&model](int index) {
        const lighting::ModeSet &set = model.lightingSet();
        // The set is read at the time of the pick, and an index outside it chooses nothing.
        if (index >= 0 && index < set.effects.size())
            model.chooseLightingEffect(set.effects[index].value);
    });
    refresh();
}

void LightingPanel::refresh() {
    setTitle(m_context.t(QStringLiteral("lightSetting")));
    setDescription(m_context.t(QStringLiteral("lightSettingTip")));
    m_dropDown->setAccessibleName(title());
    const lighting::ModeSet &set = m_model.lightingSet();
    QStringList names;
    for (const lighting::Effect &effect : set.effects)
        names.append(m_context.t(effect.labelKey));
    // The list is replaced only when its names differ, as after a language change.
    if (names != m_dropDown->items())
        m_dropDown->setItems(names);
    m_dropDown->setCurrentIndex(lighting::effectIndex(set, m_model.lightingEffect()));
}

} // namespace t3orb::ui
