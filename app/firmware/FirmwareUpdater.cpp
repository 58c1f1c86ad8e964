/*
 * Runs one firmware update from start to end: the loader fetches the image, the engine sends it
 * over the device link, and each stage is reported to the listener as a FirmwareProgress.
 * startUpdate() is a coroutine, so cancel() or a newer run can come in while it waits. The run
 * number, the cancelled flag and isUpdating settle which run may still report and whether a new
 * one may start.
 */
#include "FirmwareUpdater.h"

#include "FirmwareLoader.h"
#include "FirmwareLogging.h"
#include "OtaDeviceLink.h"
#include "OtaUpdateEngine.h"

#include "hid/HidBackend.h"

#include <cmath>

namespace t3orb {

// Members are initialised in the order of their declaration: deviceComm has to stay declared
// before updateService, which is built from it.
FirmwareUpdater::FirmwareUpdater(HidBackend &backend, QUrl firmwareBase)
    : deviceComm(std::make_shared<OtaDeviceLink>(backend)),
      updateService(std::make_shared<OtaUpdateEngine>(deviceComm)),
      m_loader(std::make_unique<FirmwareLoader>(std::move(firmwareBase))),
      m_clock(backend.clock()) {}

FirmwareUpdater::~FirmwareUpdater() = default;

QString FirmwareUpdater::formatFileSize(qint64 bytes) {
    return OtaUpdateEngine::formatFileSize(bytes);
}

void FirmwareUpdater::updateProgress(const FirmwareProgress &progress) const {
    if (onProgress)
        onProgress(progress);
}

void FirmwareUpdater::cancel() {
    if (!isUpdating)
        return;
    // The flag is set before the link closes, so a run still loading its image sees it afterwards.
    // isUpdating is cleared here without waiting for that run, so a new one may start while the
    // old one is winding down.
    m_cancelled = true;
    deviceComm->disconnect();
    isUpdating = false;
    updateProgress({0, QStringLiteral("升级已取消"), QStringLiteral("idle")});
}

QCoro::Task<bool> FirmwareUpdater::startUpdate(int vendorId, int productId, QString productName,
                                               QString location) {
    if (isUpdating) {
        qCWarning(lcFirmware).noquote() << "[WARNING] 升级正在进行中，请勿重复操作";
        co_return false;
    }
    // Held in the coroutine's frame, so the updater outlives each wait below even if its owner
    // lets go. It needs an updater that is already owned by a shared_ptr.
    const auto self = shared_from_this();
    isUpdating = true;
    m_cancelled = false;
    // Drops the delayed disconnect of an earlier success, which could otherwise close the link in
    // the middle of this run.
    m_disconnectTimer.reset();
    // The flag alone would not do, since a new run resets it: if run 1 is cancelled and run 2
    // starts, run 1 sees m_cancelled false but 1 != 2.
    const quint64 run = ++m_run;
    // A run that was cancelled, or overtaken by a newer one, no longer speaks for the dialog.
    const auto current = [this, run] { return run == m_run && !m_cancelled; };
    // Checks only the number, so a cancelled run still sends its closing error record unless a
    // newer run has begun.
    const auto report = [this, run](FirmwareProgress progress) {
        if (run == m_run)
            updateProgress(progress);
    };

    bool result = false;
    updateProgress({0, QStringLiteral("正在加载固件文件..."), QStringLiteral("loading")});
    try {
        const QByteArray image = co_await m_loader->loadFirmware(location);
        if (!current()) {
            // Cancelled while the image was loading: the mouse is not touched at all.
            report({0, QStringLiteral("固件升级失败，请重试"), QStringLiteral("error")});
        } else {
            report({5, QStringLiteral("固件文件加载成功 (") + formatFileSize(image.size()) + u')',
                    QStringLiteral("loading")});
            report({5, QStringLiteral("开始升级流程..."), QStringLiteral("updating")});
            const std::weak_ptr<FirmwareUpdater> weak = self;
            // A lambda inside a coroutine, which the check takes for the coroutine.
            // NOLINTNEXTLINE(cppcoreguidelines-avoid-reference-coroutine-parameters)
            updateService->setProgressCallback([weak, run](double percent) {
                const auto updater = weak.lock();
                if (updater && run == updater->m_run)
                    updater->updateProgress({percent, QString::number(std::floor(percent)) + u'%',
                                             QStringLiteral("updating")});
            });
            const bool ok = co_await updateService->startUpdate(vendorId, productId,
                                                                std::move(productName), image);
            if (ok) {
                report({100, QStringLiteral("固件升级成功！设备将自动重启"),
                        QStringLiteral("success")});
                // The mouse restarts on its own; the interface is let go once it has.
                const std::weak_ptr<OtaDeviceLink> link = deviceComm;
                // A lambda inside a coroutine, which the check takes for the coroutine.
                // NOLINTNEXTLINE(cppcoreguidelines-avoid-reference-coroutine-parameters)
                m_disconnectTimer = m_clock->start(DisconnectAfterSuccessMs, [link] {
                    if (const auto l = link.lock())
                        l->disconnect();
                });
                result = true;
            } else {
                report({0, QStringLiteral("固件升级失败，请重试"), QStringLiteral("error")});
            }
        }
    } catch (const std::exception &e) {
        // FirmwareError stores its text as UTF-8 in the base class, so reading it back this way
        // keeps the Chinese message whole.
        const QString message = QString::fromUtf8(e.what());
        qCCritical(lcFirmware).noquote() << "升级过程出错:" << message;
        report({0, QStringLiteral("升级失败: ") + message, QStringLiteral("error")});
    }
    // An overtaken run must leave the flag alone: if run 1 cleared it while run 2 was busy, a
    // third could start beside it.
    if (run == m_run)
        isUpdating = false;
    co_return result;
}

} // namespace t3orb
