#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace t3orb {

class OtaDeviceLink;

// Writes a firmware image into the mouse over its update interface: base address, version,
// sector erase, the image in packets, and the restart that carries length and checksum. Every
// step fails closed: the first missing or refused reply ends the run, and nothing is retried.
// The restart alone may go unanswered (the mouse may restart first); a restart that could not
// be sent, or that the mouse refuses, fails the run.
// Made by make_shared: a run keeps its engine alive until it ends.
class OtaUpdateEngine : public std::enable_shared_from_this<OtaUpdateEngine> {
public:
    static constexpr quint16 UpdateUsagePage = 0xFF06;
    static constexpr quint16 UpdateUsage = 2;
    static constexpr quint16 FallbackUsagePage = 1;
    static constexpr quint16 FallbackUsage = 0;
    static constexpr quint8 UpdateReportId = 11;
    static constexpr int SectorSize = 4096;
    static constexpr int ExchangeTimeoutMs = 100;
    static constexpr int WriteTimeoutMs = 200;
    static constexpr int RestartTimeoutMs = 1000;
    // A mouse that enumerates under an older name is looked up again under this one.
    static inline const QString OlderProductName = QStringLiteral("OSKELD QX7 A");
    static inline const QString OlderProductAlias = QStringLiteral("QX7 Mouse");

    explicit OtaUpdateEngine(std::shared_ptr<OtaDeviceLink> link);

    void setProgressCallback(std::function<void(double)> listener) {
        onProgress = std::move(listener);
    }

    QCoro::Task<bool> startUpdate(int vendorId, int productId, QString productName,
                                  QByteArray image);

    QCoro::Task<bool> otaGetBaseAddr();
    QCoro::Task<bool> otaGetFwVersion();
    QCoro::Task<bool> otaEraseSector(qsizetype length);
    QCoro::Task<bool> otaWriteData(QByteArray image);
    QCoro::Task<bool> rebootDevice(QByteArray image);

    // "[LEVEL] text" into the firmware log; levels info, success, warning, error.
    void log(const QString &text, const QString &level = QStringLiteral("info")) const;
    void updateProgress(double percent) const;
    static QString formatFileSize(qint64 bytes);

    std::function<void(double)> onProgress;
    quint32 otaBaseAddress = 0;
    quint32 otaDevVersion = 0;
    quint32 eraseAddr = 0;
    quint8 reportId = 0;
    int reportOffset = 0;
    int uartOtaSendBuffLen = 55;
    static constexpr qsizetype MAX_FILE_SIZE = 409600;
    static constexpr int UART_OTA_HEAD_MAX = 9;
    std::shared_ptr<OtaDeviceLink> deviceComm;

private:
    // Finds the update interface (or the fallback) and sets the report id, reply offset and
    // packet payload that go with it.
    bool findInterface(int vendorId, int productId, const QString &productName);
    QByteArray request(quint8 command) const;
    // A reply counts when it carries the report id in use and echoes the command.
    bool counts(const std::optional<QByteArray> &reply, quint8 command) const;
    quint32 replyValue(const QByteArray &reply) const;
};

} // namespace t3orb
