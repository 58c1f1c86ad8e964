/*
 * Keeps the data of the firmware and factory reset rows and runs both actions as coroutines. The
 * constructor, three change signals and setLatestVersion lead to rebuildRows, which derives each
 * text and status anew and emits `changed`. The version row's status then gates openUpdateDialog,
 * the open dialog gates confirmUpdate, and updateFrom does the run, with m_running blocking a
 * second one. After each wait the coroutines check a QPointer before they touch the model again,
 * as the screen may have closed meanwhile.
 */
#include "SystemScreenModel.h"

#include "settings/SettingsLogging.h"

#include "FactoryReset.h"
#include "context/DeviceContext.h"
#include "context/Navigation.h"
#include "firmware/FirmwareRelease.h"
#include "hid/HidSession.h"
#include "i18n/Translator.h"

#include <QPointer>

#include <cmath>

namespace t3orb {

namespace {
// Compared with the context's connection mode and not shown as text. Rewording or translating it
// here alone would make wired() false and keep the version row disabled on the cable.
const QString WiredConnectMode = QStringLiteral("有线连接");
const QString Normal = QStringLiteral("normal");
const QString Disable = QStringLiteral("disable");
} // namespace

// `features` is moved from in the initializer list, so the updater must read m_features. That
// works because m_features is declared before m_updater and is therefore initialised first.
SystemScreenModel::SystemScreenModel(DeviceContext &context, Features features, QObject *parent)
    : QObject(parent), m_context(context), m_features(std::move(features)),
      m_latestVersion(firmware::LatestVersion),
      m_updater(
          std::make_shared<FirmwareUpdater>(context.hid().backend(), m_features.firmwareBase)) {
    // Captures a bare `this`, which is why the destructor has to clear the callback: updateFrom
    // can keep the updater alive longer than the model.
    m_updater->setProgressCallback([this](const FirmwareProgress &p) { setProgress(p); });
    connect(&context, &DeviceContext::connectModeChanged, this, [this] { rebuildRows(); });
    connect(&context, &DeviceContext::deviceVersionChanged, this, [this] { rebuildRows(); });
    connect(&context.translator(), &Translator::languageChanged, this, [this] { rebuildRows(); });
    // Fills m_rows for the first time. versionRow() and resetRow() index the list without a check,
    // so they rely on this call.
    rebuildRows();
}

SystemScreenModel::~SystemScreenModel() {
    // A run that outlives the screen reports to no one and lets go of the mouse.
    m_updater->setProgressCallback({});
    m_updater->cancel();
}

bool SystemScreenModel::wired() const {
    return m_context.connectMode() == WiredConnectMode;
}

bool SystemScreenModel::updateAvailable() const {
    // Strictly greater: a mouse with the same version as the latest, or a newer one, counts as up
    // to date.
    return firmware::compareVersions(m_latestVersion, m_context.deviceVersion()) > 0;
}

void SystemScreenModel::setLatestVersion(const QString &version) {
    if (version == m_latestVersion)
        return;
    m_latestVersion = version;
    rebuildRows();
}

QString SystemScreenModel::imageLocation() const {
    return m_features.firmwareFile.isEmpty() ? firmware::ImageLocation : m_features.firmwareFile;
}

QString SystemScreenModel::upgradeTip() const {
    return m_context.t(QStringLiteral("upgradeTip"));
}

SystemScreenModel::Tone SystemScreenModel::tipTone(int row) const {
    if (row != 0)
        return Tone::Half;
    // Tested before the row's status, so a waiting update is accented even off the cable, when the
    // button is disabled.
    if (updateAvailable())
        return Tone::Accent;
    return versionRow().status == Normal ? Tone::Full : Tone::Half;
}

void SystemScreenModel::rebuildRows() {
    const bool upToDate = !updateAvailable();
    Row version;
    version.key = QStringLiteral("mouseVersion");
    version.name = m_context.t(QStringLiteral("mouseFirmwareVersion")) + m_context.deviceVersion();
    version.tips = upToDate
                       ? m_context.t(QStringLiteral("noNeedUpdate"))
                       : m_context.t(QStringLiteral("latestVersion")) + QStringLiteral("：V") +
                             m_latestVersion + u'，' + m_context.t(QStringLiteral("pleaseUpdate"));
    // The missing cable wins over the version. With a newer version out and no cable, the tip
    // still announces the update, but the button asks for the connection and the status is
    // "disable".
    version.btn = !wired()   ? m_context.t(QStringLiteral("toBeConnected"))
                  : upToDate ? m_context.t(QStringLiteral("latest"))
                             : m_context.t(QStringLiteral("upgradeNow"));
    version.status = wired() && !upToDate ? Normal : Disable;

    Row reset;
    reset.key = QStringLiteral("restoreFactorySetting");
    reset.name = m_context.t(QStringLiteral("restoreFactorySetting"));
    reset.tips = m_context.t(QStringLiteral("restoreFactoryTip"));
    reset.btn = m_context.t(QStringLiteral("factoryRecovery"));
    reset.status = Normal;

    // The order is fixed: versionRow() reads index 0, resetRow() index 1, and tipTone treats row 0
    // as the version row.
    m_rows = {version, reset};
    emit changed();
}

int SystemScreenModel::progressPercent() const {
    // Rounding down keeps 99.9 at 99, so the bar shows 100 only when the percent has really
    // reached it.
    return int(std::floor(m_progress.percent));
}

void SystemScreenModel::setProgress(const FirmwareProgress &progress) {
    m_progress = progress;
    emit changed();
}

void SystemScreenModel::openUpdateDialog() {
    if (versionRow().status != Normal || m_dialogOpen)
        return;
    m_dialogOpen = true;
    emit changed();
}

void SystemScreenModel::closeUpdateDialog() {
    // While a run is going the dialog has to stay, since it shows that run's progress.
    if (!m_dialogOpen || m_running)
        return;
    m_dialogOpen = false;
    emit changed();
}

QCoro::Task<bool> SystemScreenModel::confirmUpdate() {
    if (!m_dialogOpen)
        co_return false;
    co_return co_await updateFrom(imageLocation());
}

// The location is taken by value: the coroutine's frame then owns its copy across the wait,
// whatever the caller does with the original string.
QCoro::Task<bool> SystemScreenModel::updateFrom(QString location) {
    const std::shared_ptr<MouseProtocol> mouse = m_context.connectedMouse();
    if (m_running || !mouse)
        co_return false;
    const QPointer<SystemScreenModel> self(this);
    // A local reference keeps the updater alive until startUpdate returns, even if the model and
    // its own reference go during the wait.
    const std::shared_ptr<FirmwareUpdater> updater = m_updater;
    // No program in front switches the profile while the mouse takes its new firmware.
    const std::shared_ptr<void> switchHold = m_context.holdAutomaticSwitches();
    // Set before the first wait, so a second call made while this one is suspended returns false
    // at once.
    m_running = true;
    // A run that ended less than 3 s ago may still have its reset timer pending, which would blank
    // the progress of this new run.
    m_progressReset.reset();
    setProgress({0, QString(), QStringLiteral("loading")});

    bool ok = false;
    try {
        ok = co_await updater->startUpdate(mouse->vendorId, mouse->productId,
                                           m_context.navigation().productName().value_or(QString()),
                                           location);
    } catch (const std::exception &e) {
        // An exception leaves `ok` false, so it ends in the same failure notice as a run that
        // returns false.
        qCWarning(lcSettings).noquote() << "the firmware update failed:" << e.what();
    }
    // With the model gone no member may be read and no signal emitted; the caller still gets the
    // result.
    if (!self)
        co_return ok;

    const QString title = m_context.t(QStringLiteral("upgrade"));
    emit notice(ok ? Notice{Notice::Kind::Success,
                            m_context.t(QStringLiteral("firmwareUpdateSuccess")), UpdateNoticeMs,
                            title}
                   : Notice{Notice::Kind::Error, m_context.t(QStringLiteral("firmwareUpdateFail")),
                            UpdateNoticeMs, title});
    // Cleared after the notice is emitted, so a slot called directly by it still finds the run
    // going and can neither close the dialog nor start another update.
    m_running = false;
    emit changed();
    m_progressReset = m_context.hid().clock()->start(ProgressResetMs, [this] {
        m_progressReset.reset();
        setProgress({});
    });
    co_return ok;
}

// The reset itself is the free function, written with its namespace because this member hides the
// same name. If it throws, the exception passes to the awaiting caller and no notice is emitted.
QCoro::Task<void> SystemScreenModel::restoreFactorySettings() {
    const std::shared_ptr<MouseProtocol> mouse = m_context.connectedMouse();
    const QPointer<SystemScreenModel> self(this);
    co_await t3orb::restoreFactorySettings(m_context, mouse);
    if (!self)
        co_return;
    emit notice({Notice::Kind::Success, m_context.t(QStringLiteral("mouseReset")), ResetNoticeMs,
                 m_context.t(QStringLiteral("restoreFactorySetting"))});
}

} // namespace t3orb
