#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QString>
#include <QUrl>

#include <memory>
#include <optional>
#include <stdexcept>

class QNetworkAccessManager;

namespace t3orb {

// A firmware image that cannot be used: it could not be fetched, or it is not the image its
// checksum file describes. The message is shown to the user as it stands.
class FirmwareError : public std::runtime_error {
public:
    explicit FirmwareError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString &message() const { return m_message; }

private:
    QString m_message;
};

// Fetches firmware images from the firmware base (http, https or file), or from a local path.
class FirmwareLoader {
public:
    // An empty base means the folder that holds the program.
    explicit FirmwareLoader(QUrl base = {});
    ~FirmwareLoader();

    static QUrl programFolder();
    const QUrl &base() const { return m_base; }
    // An absolute local path or a URL with a scheme stands as it is; anything else is resolved
    // against the base.
    QUrl resolve(const QString &location) const;

    // The image's bytes. When a "<image>.sha256" file can be fetched beside it, the image must
    // have that SHA-256, so that a truncated or damaged download never reaches the mouse.
    // Neither is taken past its limit (the image's is the largest the mouse accepts), and a
    // local one only from a regular file. Throws FirmwareError.
    QCoro::Task<QByteArray> loadFirmware(QString location);

    // Far more than "<64 hex digits>  <file name>".
    static constexpr qint64 MaxChecksumFileBytes = 4096;

private:
    struct Response {
        bool ok = false;
        QByteArray body;
        QString status;
        // There, but refused: its size when over the limit, or no regular file.
        std::optional<qint64> tooLarge;
        bool notRegularFile = false;
        bool refused() const { return tooLarge || notRegularFile; }
    };
    QCoro::Task<Response> get(QUrl url, qint64 maxBytes);
    static Response readLocal(const QString &path, qint64 maxBytes);

    QUrl m_base;
    std::unique_ptr<QNetworkAccessManager> m_network;
};

} // namespace t3orb
