/*
 * Turns a firmware image into a fixed sequence of command frames, each waiting for its reply
 * before the next goes out. startUpdate() runs the steps in order; findInterface() first settles
 * the report id, reply offset and payload size that building frames and checking replies depend
 * on. The base address read from the mouse must be known before erasing and writing, which both
 * compute their addresses from it. Progress runs to 10 percent for the queries, 15 for erasing, 95
 * for writing and 100 once the restart is accepted.
 */
#include "OtaUpdateEngine.h"

#include "FirmwareLogging.h"
#include "OtaCrc32.h"
#include "OtaDeviceLink.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace t3orb {

namespace {

// The byte behind the report id in a request; a reply has to echo it.
enum Command : quint8 {
    GetBaseAddress = 0x01,
    GetVersion = 0x02,
    EraseSector = 0x03,
    WritePacket = 0x05,
    Restart = 0x09,
};

// Low byte first: 0x1234 is stored as 34 12. Bits above the sixteenth are dropped.
void put16(QByteArray &frame, int at, quint32 value) {
    frame[at] = char(value & 0xFF);
    frame[at + 1] = char((value >> 8) & 0xFF);
}

// Low byte first as well: 0x08001000 is stored as 00 10 00 08.
void put32(QByteArray &frame, int at, quint32 value) {
    for (int i = 0; i < 4; ++i)
        frame[at + i] = char((value >> (8 * i)) & 0xFF);
}

} // namespace

OtaUpdateEngine::OtaUpdateEngine(std::shared_ptr<OtaDeviceLink> link)
    : deviceComm(std::move(link)) {}

// "success" has no severity of its own: it is logged as info and differs only in its tag.
void OtaUpdateEngine::log(const QString &text, const QString &level) const {
    const QString line = u'[' + level.toUpper() + QStringLiteral("] ") + text;
    if (level == u"error")
        qCCritical(lcFirmware).noquote() << line;
    else if (level == u"warning")
        qCWarning(lcFirmware).noquote() << line;
    else
        qCInfo(lcFirmware).noquote() << line;
}

void OtaUpdateEngine::updateProgress(double percent) const {
    if (onProgress)
        onProgress(std::clamp(percent, 0.0, 100.0));
}

QString OtaUpdateEngine::formatFileSize(qint64 bytes) {
    // Zero has no finite logarithm, so it is answered before the formula.
    if (bytes == 0)
        return QStringLiteral("0 Bytes");
    static const char *const units[] = {"Bytes", "KB", "MB", "GB"};
    const int k = std::clamp(int(std::floor(std::log(double(bytes)) / std::log(1024.0))), 0, 3);
    const double value = std::round(double(bytes) / std::pow(1024.0, k) * 100) / 100;
    return QString::number(value, 'f', 2).remove(QRegularExpression(QStringLiteral("\\.?0+$"))) +
           u' ' + QLatin1String(units[k]);
}

// Starts from zeros, so bytes a step does not set go out as zero.
QByteArray OtaUpdateEngine::request(quint8 command) const {
    QByteArray frame(OtaDeviceLink::FrameSize, 0);
    frame[0] = char(reportId);
    frame[1] = char(command);
    return frame;
}

// The size is checked first, which keeps both at() calls in range. The echo sits at index 1 with
// offset 0 and at index 2 with offset 1.
bool OtaUpdateEngine::counts(const std::optional<QByteArray> &reply, quint8 command) const {
    return reply && reply->size() > 1 + reportOffset && quint8(reply->at(0)) == reportId &&
           quint8(reply->at(1 + reportOffset)) == command;
}

// Reads four bytes, low byte first, from 4 + reportOffset: bytes 5 to 8 with offset 1. The cast
// through quint8 keeps a byte of 0x80 or more from spreading its sign. counts() does not check
// this far; the range holds because the link returns 65-byte frames.
quint32 OtaUpdateEngine::replyValue(const QByteArray &reply) const {
    quint32 value = 0;
    for (int i = 0; i < 4; ++i)
        value |= quint32(quint8(reply.at(4 + reportOffset + i))) << (8 * i);
    return value;
}

bool OtaUpdateEngine::findInterface(int vendorId, int productId, const QString &productName) {
    const OtaDeviceLink::FindOptions ignoreName{true};
    if (deviceComm->findDevice(vendorId, productId, productName, UpdateUsagePage, UpdateUsage,
                               ignoreName)) {
        reportId = UpdateReportId;
        reportOffset = 1;
        // Nine header bytes and 54 of payload make the 63 data bytes this interface sends.
        uartOtaSendBuffLen = 54;
        deviceComm->reportDataLength = 63;
        return true;
    }
    // Here the product name must match. The id, offset and payload keep the values startUpdate()
    // set: 0, 0 and 55.
    if (deviceComm->findDevice(vendorId, productId, productName, FallbackUsagePage,
                               FallbackUsage)) {
        // The fallback's packets declare 55 payload bytes behind a 9-byte header: 64 data bytes.
        // We send exactly that, one byte more than on the update interface, so that what a
        // packet declares is what it carries (rather than shrinking its payload to 54).
        deviceComm->reportDataLength = 64;
        return true;
    }
    return false;
}

QCoro::Task<bool> OtaUpdateEngine::startUpdate(int vendorId, int productId, QString productName,
                                               QByteArray image) {
    // Taken before the first suspension. It needs an engine owned by a shared_ptr and throws
    // otherwise.
    const auto self = shared_from_this();
    try {
        // An earlier run may have left the update interface's values here, and the fallback branch
        // of findInterface() does not set its own.
        reportId = 0;
        reportOffset = 0;
        uartOtaSendBuffLen = 64 - UART_OTA_HEAD_MAX;
        updateProgress(0);

        bool found = findInterface(vendorId, productId, productName);
        // The first search in findInterface() ignores the name, so the alias can only change the
        // outcome for the fallback interface.
        if (!found && productName == OlderProductName) {
            log(QStringLiteral("尝试备用设备名称: ") + OlderProductAlias);
            found = findInterface(vendorId, productId, OlderProductAlias);
        }
        if (!found) {
            log(QStringLiteral("未找到升级设备"), QStringLiteral("error"));
            co_return false;
        }
        // Both size checks come before the first command is sent. An image of exactly 409600 bytes
        // passes and takes 100 sectors.
        if (image.size() > MAX_FILE_SIZE) {
            log(QStringLiteral("固件文件过大: %1").arg(image.size()), QStringLiteral("error"));
            co_return false;
        }
        // An empty image would erase nothing, write nothing and restart the mouse into nothing.
        if (image.isEmpty()) {
            log(QStringLiteral("固件文件为空"), QStringLiteral("error"));
            co_return false;
        }
        log(QStringLiteral("固件大小: %1").arg(image.size()));
        updateProgress(5);

        if (!co_await otaGetBaseAddr()) {
            log(QStringLiteral("获取基地址失败"), QStringLiteral("error"));
            co_return false;
        }
        updateProgress(6);
        // The version is stored, not compared with anything: only a missing or wrong reply stops
        // the run.
        if (!co_await otaGetFwVersion()) {
            log(QStringLiteral("获取版本失败"), QStringLiteral("error"));
            co_return false;
        }
        updateProgress(10);
        if (!co_await otaEraseSector(image.size())) {
            log(QStringLiteral("擦除失败"), QStringLiteral("error"));
            co_return false;
        }
        updateProgress(15);

        log(QStringLiteral("正在写入固件数据..."));
        log(QStringLiteral("开始写入完整固件数据：总大小=%1字节, 起始地址=0x%2, 每包大小=%3字节")
                .arg(image.size())
                .arg(QString::number(otaBaseAddress, 16).toUpper())
                .arg(uartOtaSendBuffLen));
        if (!co_await otaWriteData(image)) {
            log(QStringLiteral("写入数据失败"), QStringLiteral("error"));
            co_return false;
        }
        log(QStringLiteral("数据写入完成"), QStringLiteral("success"));
        updateProgress(95);
        log(QStringLiteral("正在重启设备..."));
        if (!co_await rebootDevice(image)) {
            log(QStringLiteral("重启设备失败"), QStringLiteral("error"));
            co_return false;
        }
        updateProgress(100);
        log(QStringLiteral("固件升级完成!"), QStringLiteral("success"));
        co_return true;
    } catch (const std::exception &e) {
        // Also reached when a progress listener throws a standard exception, so the caller gets
        // false instead.
        log(QStringLiteral("升级过程出错: ") + QString::fromUtf8(e.what()),
            QStringLiteral("error"));
        co_return false;
    }
}

QCoro::Task<bool> OtaUpdateEngine::otaGetBaseAddr() {
    const auto reply = co_await deviceComm->sendAndReceive(request(GetBaseAddress));
    if (!counts(reply, GetBaseAddress))
        co_return false;
    // Set only from an accepted reply; on failure the former value stays.
    otaBaseAddress = replyValue(*reply);
    co_return true;
}

QCoro::Task<bool> OtaUpdateEngine::otaGetFwVersion() {
    QByteArray frame = request(GetVersion);
    frame[2] = 0x06;
    const auto reply = co_await deviceComm->sendAndReceive(frame);
    if (!counts(reply, GetVersion))
        co_return false;
    otaDevVersion = replyValue(*reply);
    co_return true;
}

// Erases each sector the image touches, in rising order. 10000 bytes take three sectors, at 0,
// 4096 and 8192 from the base; 8192 bytes take two, because the loop ends once a sector would
// begin at the image's end.
QCoro::Task<bool> OtaUpdateEngine::otaEraseSector(qsizetype length) {
    for (qint64 k = 0; qint64(SectorSize) * k < length; ++k) {
        eraseAddr = otaBaseAddress + quint32(SectorSize * k);
        QByteArray frame = request(EraseSector);
        put16(frame, 2, 6);
        put32(frame, 4, eraseAddr);
        const auto reply = co_await deviceComm->sendAndReceive(frame, ExchangeTimeoutMs);
        if (!counts(reply, EraseSector))
            co_return false;
        // The last sector usually reaches past the image, hence the cap: for 10000 bytes the first
        // step gives 12.05 and the third would give 16.14.
        updateProgress(std::min(15.0, 10 + 5.0 * SectorSize * double(k + 1) / double(length)));
    }
    co_return true;
}

// Sends the image in consecutive packets, each only after the former was acknowledged. With a
// payload of 54, 10000 bytes take 186 packets; the last starts at 9990 and carries 10 bytes.
QCoro::Task<bool> OtaUpdateEngine::otaWriteData(QByteArray image) {
    const int payload = uartOtaSendBuffLen;
    const qsizetype length = image.size();
    QByteArray frame = request(WritePacket);
    for (qsizetype i = 0;; ++i) {
        const qsizetype offset = i * payload;
        if (offset >= length)
            break;
        // Every packet declares a full payload; past the image's end the last one carries zeros.
        frame.fill(0);
        frame[0] = char(reportId);
        frame[1] = char(WritePacket);
        // The declared length counts the nine header bytes too: 63 for a payload of 54, 64 for 55.
        put16(frame, 2, quint32(payload + UART_OTA_HEAD_MAX));
        put32(frame, 4, otaBaseAddress + quint32(offset));
        put16(frame, 8, quint32(payload));
        const qsizetype carried = std::min<qsizetype>(payload, length - offset);
        // Overwrites exactly as many bytes as it inserts, so the frame stays at 65. A payload of
        // 55 from index 10 ends on its last byte.
        frame.replace(10, carried, image.constData() + offset, carried);
        const auto reply = co_await deviceComm->sendAndReceive(frame, WriteTimeoutMs);
        // Silence is logged with the packet's number, counted from one; a reply without the echo
        // ends the step without a message of its own.
        if (!reply) {
            log(QStringLiteral("数据包 %1 发送失败：设备无响应").arg(i + 1),
                QStringLiteral("error"));
            co_return false;
        }
        if (!counts(reply, WritePacket))
            co_return false;
        updateProgress(std::min(95.0, 15 + 80.0 * double(i + 1) * payload / double(length)));
    }
    co_return true;
}

// Hands the mouse the image's length in bytes 4 to 7 and its checksum in bytes 8 to 11.
QCoro::Task<bool> OtaUpdateEngine::rebootDevice(QByteArray image) {
    const auto length = quint32(image.size());
    const std::uint32_t checksum = OtaCrc32::app_otas_crc_cal(image, image.size());
    log(QStringLiteral("✅ 固件总长度: %1 字节").arg(length));
    // Padded to eight digits; only the digits are upper-cased, so the prefix stays "0x".
    log(QStringLiteral("✅ CRC校验值: 0x%1")
            .arg(QStringLiteral("%1").arg(checksum, 8, 16, QLatin1Char('0')).toUpper()));
    QByteArray frame = request(Restart);
    put16(frame, 2, 8);
    put32(frame, 4, length);
    put32(frame, 8, checksum);
    // The mouse may restart before it answers, so silence is no failure. A restart that never
    // left, or one the mouse answers without its echo (it refuses a length or checksum that does
    // not match its flash), leaves it on its old firmware.
    const OtaExchange restart = co_await deviceComm->exchange(frame, RestartTimeoutMs);
    if (!restart.sent) {
        log(QStringLiteral("重启命令未能发出"), QStringLiteral("error"));
        co_return false;
    }
    // An absent reply skips this test and counts as success.
    if (restart.reply && !counts(restart.reply, Restart)) {
        log(QStringLiteral("设备拒绝重启，未采用新固件 (应答 0x%1)")
                .arg(quint8(restart.reply->at(1 + reportOffset)), 2, 16, QLatin1Char('0')),
            QStringLiteral("error"));
        co_return false;
    }
    co_return true;
}

} // namespace t3orb
