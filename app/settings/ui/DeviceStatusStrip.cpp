/*
 * Carries the device context's state into the battery and badge views. Every watched signal, and
 * the constructor once, runs the same refresh, which reads all values anew, so the order in which
 * signals arrive does not matter.
 */
#include "DeviceStatusStrip.h"

#include "BatteryView.h"
#include "ConnectionBadgeView.h"

#include "context/DeviceContext.h"
#include "i18n/Translator.h"
#include "settings/BatteryIndicator.h"

#include <QHBoxLayout>

namespace t3orb::ui {

DeviceStatusStrip::DeviceStatusStrip(DeviceContext &context, QWidget *parent)
    : QWidget(parent), m_context(context), m_battery(new BatteryView(this)),
      m_badge(new ConnectionBadgeView(this)) {
    auto *row = new QHBoxLayout(this);
    // A little air at the right end, where the row meets the window's padding.
    row->setContentsMargins(0, 0, 8, 0);
    row->setSpacing(24);
    row->addWidget(m_battery);
    row->addWidget(m_badge);
    // The row keeps its place while a part waits for its value.
    for (QWidget *part : {static_cast<QWidget *>(m_battery), static_cast<QWidget *>(m_badge)}) {
        // sizePolicy() returns a copy, so the changed policy has to be set back on the part.
        QSizePolicy policy = part->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        part->setSizePolicy(policy);
    }

    // The braced list has one element type, so a signal added here must have the same signature as
    // the others.
    for (const auto signal : {&DeviceContext::batteryChanged, &DeviceContext::chargeFlagChanged,
                              &DeviceContext::connectModeChanged})
        connect(&context, signal, this, &DeviceStatusStrip::refresh);
    connect(&context.translator(), &Translator::languageChanged, this, &DeviceStatusStrip::refresh);
    // Signals report only later changes; this call shows what the context already knows.
    refresh();
}

void DeviceStatusStrip::refresh() {
    const bool wired = m_context.connectMode() == WiredMode;
    m_battery->setState(m_context.battery(), m_context.chargeFlag(), wired,
                        m_context.t(QStringLiteral("charging")));
    const ConnectionBadge badge = ConnectionBadge::forMode(m_context.connectMode());
    m_badge->setState(badge.icon, m_context.t(badge.textKey));
    // Hidden or shown only after setState, so a part that appears already holds its current value.
    m_battery->setHidden(!m_context.batteryKnown());
    m_badge->setHidden(!ConnectionBadge::isKnown(m_context.connectMode()));
}

} // namespace t3orb::ui
