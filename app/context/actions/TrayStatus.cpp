/*
 * Turns the signals of one followed DeviceContext into two for the tray: tooltipChanged, on which
 * a listener can read tooltip() again, and notice, which carries a finished title and text.
 * follow() comes first, since the handlers and tooltip() all work from the context it keeps. The
 * two warning flags carry the battery state from one signal to the next, while the setting for
 * change notices is read from the store at each change.
 */
#include "TrayStatus.h"

#include "context/AppSession.h"
#include "context/DeviceContext.h"
#include "i18n/Translator.h"
#include "protocol/MouseProtocol.h"
#include "settings/BatteryIndicator.h"
#include "store/LocalStore.h"

#include <array>

namespace t3orb {

namespace {
// Indexed by the mouse's report-rate code, so the order matters: code 0 is 125 Hz, code 3 is 1000
// Hz.
constexpr std::array<int, 4> ReportRateHz{125, 250, 500, 1000};
const QString Product = QStringLiteral("FERRONIX T3ORB");
} // namespace

TrayStatus::TrayStatus(LocalStore &store, QObject *parent) : QObject(parent), m_store(store) {}

void TrayStatus::follow(AppSession &session) {
    // The QPointer reads null once its context is destroyed. A context that still lives must be
    // let go, or two would feed one tray.
    if (m_context)
        disconnect(m_context, nullptr, this, nullptr);
    m_context = &session.context();
    // The flags belong to the mouse followed so far; the next one starts with both warnings due.
    m_warnedLow = m_warnedVeryLow = false;
    DeviceContext *context = m_context;
    for (const auto signal :
         {&DeviceContext::deviceStatusChanged, &DeviceContext::deviceNameChanged,
          &DeviceContext::connectModeChanged})
        connect(context, signal, this, &TrayStatus::tooltipChanged);
    for (const auto signal : {&DeviceContext::batteryChanged, &DeviceContext::chargeFlagChanged})
        connect(context, signal, this, &TrayStatus::batteryChanged);
    connect(context, &DeviceContext::mouseChangedItsStatus, this,
            &TrayStatus::mouseChangedItsStatus);
    // The translator outlives the sessions: one connection to it, not one per session.
    disconnect(&context->translator(), nullptr, this, nullptr);
    connect(&context->translator(), &Translator::languageChanged, this,
            &TrayStatus::tooltipChanged);
    emit tooltipChanged();
}

QString TrayStatus::tooltip() const {
    if (!m_context || !m_context->deviceStatus())
        return Product;
    QStringList parts{m_context->deviceName().isEmpty() ? Product : m_context->deviceName()};
    if (m_context->batteryKnown()) {
        QString battery = QStringLiteral("%1%").arg(m_context->battery());
        // The charge flag alone is not enough: the suffix also needs the wired mode.
        if (m_context->chargeFlag() != 0 && m_context->connectMode() == WiredMode)
            battery += QStringLiteral(" (%1)").arg(m_context->t(QStringLiteral("charging")));
        parts.append(battery);
    }
    if (ConnectionBadge::isKnown(m_context->connectMode()))
        parts.append(m_context->t(ConnectionBadge::forMode(m_context->connectMode()).textKey));
    return parts.join(QStringLiteral(" · "));
}

bool TrayStatus::changeNoticesOn() const {
    // A setting that was never stored counts as "1", so notices are on until "0" is written.
    return m_store.value(QString(ChangeNoticesKey)).value_or(QStringLiteral("1")) !=
           QStringLiteral("0");
}

bool TrayStatus::setChangeNoticesOn(bool on) {
    return m_store.setValue(QString(ChangeNoticesKey),
                            on ? QStringLiteral("1") : QStringLiteral("0"));
}

void TrayStatus::mouseChangedItsStatus(bool dpiLevelChanged, bool reportRateChanged) {
    if (!m_context || !changeNoticesOn())
        return;
    if (dpiLevelChanged) {
        // The level counts from 0 and is shown from 1: level 2 at 1600 reads "1600 DPI (3)", or
        // just "3" when no configuration or no positive value is known.
        const int level = m_context->mouseDpi();
        const std::optional<MouseConfig> &config = m_context->mouseConfigInfo();
        const int value = config ? config->dpiValue(level) : 0;
        emit notice(m_context->t(QStringLiteral("currentDpi")),
                    value > 0 ? QStringLiteral("%1 DPI (%2)").arg(value).arg(level + 1)
                              : QString::number(level + 1));
    }
    if (reportRateChanged) {
        const int code = m_context->mouseReportRate();
        emit notice(m_context->t(QStringLiteral("pollingRateSetting")),
                    QStringLiteral("%1 Hz").arg(ReportRateHz.at(std::size_t(code))));
    }
}

void TrayStatus::batteryChanged() {
    emit tooltipChanged();
    if (!m_context || !m_context->batteryKnown())
        return;
    if (m_context->chargeFlag() != 0) {
        // Charging: the next discharge warns again.
        m_warnedLow = m_warnedVeryLow = false;
        return;
    }
    const int level = m_context->battery();
    // The flag is set before the signal goes out, so a listener that leads back here finds the
    // warning already given.
    const auto warn = [&](bool &warned) {
        warned = true;
        emit notice(m_context->t(QStringLiteral("batteryLow")), QStringLiteral("%1%").arg(level));
    };
    // The lower mark is tested first because a level of 5 also passes the test for 15. Falling 16,
    // 15, 10, 5, 4 gives notices at 15 and 5 only.
    if (level <= VeryLowBattery && !m_warnedVeryLow) {
        m_warnedLow = true; // one notice for a fall past both marks at once
        warn(m_warnedVeryLow);
    } else if (level <= LowBattery && !m_warnedLow) {
        warn(m_warnedLow);
    }
}

} // namespace t3orb
