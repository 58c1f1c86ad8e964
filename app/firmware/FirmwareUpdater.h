#pragma once

#include "base/Clock.h"

#include <QCoroTask>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

namespace t3orb {

class FirmwareLoader;
class HidBackend;
class OtaDeviceLink;
class OtaUpdateEngine;

// What the update dialog shows of a run. The messages are fixed texts, the same in every
// language.
struct FirmwareProgress {
    double percent = 0;
    QString message;
    QString status = QStringLiteral("idle"); // idle, loading, updating, success, error
    bool operator==(const FirmwareProgress &) const = default;
};

// A whole update: loads the image, runs the engine on it (one run at a time) and turns its
// progress into records. Made by make_shared: a run keeps its updater alive until it ends,
// and a listener cleared before the owner goes is never called again.
class FirmwareUpdater : public std::enable_shared_from_this<FirmwareUpdater> {
public:
    static constexpr int DisconnectAfterSuccessMs = 2000;

    // `firmwareBase`: where relative image locations are resolved; empty = the program's folder.
    explicit FirmwareUpdater(HidBackend &backend, QUrl firmwareBase = {});
    ~FirmwareUpdater();

    void setProgressCallback(std::function<void(const FirmwareProgress &)> listener) {
        onProgress = std::move(listener);
    }
    QCoro::Task<bool> startUpdate(int vendorId, int productId, QString productName,
                                  QString location);
    // Ends a run: the interface closes, and the run fails at its next exchange.
    void cancel();
    void updateProgress(const FirmwareProgress &progress) const;
    static QString formatFileSize(qint64 bytes);

    FirmwareLoader &loader() { return *m_loader; }

    std::function<void(const FirmwareProgress &)> onProgress;
    bool isUpdating = false;
    std::shared_ptr<OtaDeviceLink> deviceComm;
    std::shared_ptr<OtaUpdateEngine> updateService;

private:
    std::unique_ptr<FirmwareLoader> m_loader;
    std::shared_ptr<Clock> m_clock;
    quint64 m_run = 0;
    bool m_cancelled = false;
    ClockTimerPtr m_disconnectTimer;
};

} // namespace t3orb
