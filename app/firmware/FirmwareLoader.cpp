/*
 * Fetches a firmware image and compares it with a checksum file when one can be read beside it.
 * loadFirmware() is the way in: it resolves the location, calls get() for the image and again for
 * the checksum, and returns the bytes. get() reads local files through readLocal() and the rest
 * over the network, and both answer with a Response, so the checks are the same for either source.
 * Failures found there become a FirmwareError, which is logged and passed on.
 */
#include "FirmwareLoader.h"

#include "FirmwareLogging.h"
#include "OtaUpdateEngine.h"
#include "store/BoundedFile.h"

#include <QCoreApplication>
#include <QCoroSignal>
#include <QCryptographicHash>
#include <QDir>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>

namespace t3orb {

namespace {
// A download that stalls this long is given up rather than left hanging the update dialog.
constexpr int TransferTimeoutMs = 30000;
} // namespace

// Resolving drops whatever follows the last slash of the base: with "/fw" the location "a.bin"
// would become "/a.bin", with "/fw/" it becomes "/fw/a.bin".
FirmwareLoader::FirmwareLoader(QUrl base) : m_base(base.isEmpty() ? programFolder() : base) {
    // Relative locations resolve inside the base folder, not beside it.
    if (!m_base.path().endsWith(u'/'))
        m_base.setPath(m_base.path() + u'/');
}

// Defined here, where QNetworkAccessManager is a complete type; the header only declares it, and
// unique_ptr needs the full type to delete it.
FirmwareLoader::~FirmwareLoader() = default;

QUrl FirmwareLoader::programFolder() {
    return QUrl::fromLocalFile(QCoreApplication::applicationDirPath() + u'/');
}

QUrl FirmwareLoader::resolve(const QString &location) const {
    // Tested before the text is parsed as a URL, so "/fw/a.bin" becomes a file URL rather than a
    // path on the base's host.
    if (QDir::isAbsolutePath(location) && !location.contains(QStringLiteral("://")))
        return QUrl::fromLocalFile(location);
    const QUrl url(location);
    if (!url.scheme().isEmpty() && url.scheme().size() > 1) // "C:" is a drive, not a scheme
        return url;
    return m_base.resolved(url);
}

FirmwareLoader::Response FirmwareLoader::readLocal(const QString &path, qint64 maxBytes) {
    BoundedFileRead file = readBoundedFile(path, maxBytes);
    Response response;
    response.ok = file.ok();
    response.body = std::move(file.bytes);
    // Only these two states make refused() true. Another failure leaves just ok false and the
    // problem's text, which loadFirmware() treats differently for the checksum file.
    if (file.status == BoundedFileRead::Status::TooLarge)
        response.tooLarge = file.size;
    response.notRegularFile = file.status == BoundedFileRead::Status::NotRegularFile;
    if (!response.ok)
        response.status = file.problem;
    return response;
}

QCoro::Task<FirmwareLoader::Response> FirmwareLoader::get(QUrl url, qint64 maxBytes) {
    // Read here rather than through the network layer, which takes a file whole and waits on
    // a pipe for ever.
    if (url.isLocalFile())
        co_return readLocal(url.toLocalFile(), maxBytes);
    // Made at the first remote fetch and kept for later ones; local files never need it.
    if (!m_network)
        m_network = std::make_unique<QNetworkAccessManager>();
    QNetworkRequest request(url);
    request.setTransferTimeout(TransferTimeoutMs);
    QNetworkReply *reply = m_network->get(request);
    // A download past the limit is stopped as soon as it shows, by its announced size or by
    // what has come.
    std::optional<qint64> tooLarge;
    const QMetaObject::Connection watch =
        QObject::connect(reply, &QNetworkReply::downloadProgress, reply,
                         [reply, maxBytes, &tooLarge](qint64 received, qint64 total) {
                             // With a limit of 4096, an announced total of 10000 stops the
                             // transfer at once. The total is -1 while the size is unknown, and
                             // then the received count decides alone. abort() also ends in
                             // finished, which wakes the wait below.
                             if (received > maxBytes || total > maxBytes) {
                                 tooLarge = qMax(received, total);
                                 reply->abort();
                             }
                         });
    // A reply that has already finished will not signal again, so waiting for it would never end.
    if (!reply->isFinished())
        co_await qCoro(reply, &QNetworkReply::finished);
    // The handler refers to the local tooLarge, so it must not outlive this stretch of the
    // coroutine.
    QObject::disconnect(watch);
    Response response;
    if (!tooLarge && reply->error() == QNetworkReply::NoError) {
        // One byte past the limit is enough to tell: 4097 bytes read against 4096 mean too large,
        // without taking in the rest.
        response.body = reply->read(maxBytes + 1);
        if (response.body.size() > maxBytes)
            tooLarge = response.body.size();
    }
    response.tooLarge = tooLarge;
    response.ok = !tooLarge && reply->error() == QNetworkReply::NoError;
    if (tooLarge) {
        response.body.clear();
    } else if (!response.ok) {
        // The server's reason phrase is preferred; HTTP/2 carries none, and neither does a failed
        // connection, so Qt's own error text stands in.
        const QString reason =
            reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
        response.status = reason.isEmpty() ? reply->errorString() : reason;
    }
    // The coroutine may have been resumed from within the reply's own signal, so the reply must
    // not be deleted on the spot.
    reply->deleteLater();
    co_return response;
}

QCoro::Task<QByteArray> FirmwareLoader::loadFirmware(QString location) {
    try {
        const QUrl url = resolve(location);
        const Response image = co_await get(url, OtaUpdateEngine::MAX_FILE_SIZE);
        if (image.tooLarge)
            throw FirmwareError(QStringLiteral("固件文件过大: %1").arg(*image.tooLarge));
        if (!image.ok)
            throw FirmwareError(QStringLiteral("加载固件文件失败: ") + image.status);

        // Only the path is extended, so a query stays behind it: "a.bin?x=1" gives
        // "a.bin.sha256?x=1".
        QUrl digestUrl = url;
        digestUrl.setPath(url.path() + QStringLiteral(".sha256"));
        const Response digest = co_await get(digestUrl, MaxChecksumFileBytes);
        // A checksum file that is there must be read, or the image goes unchecked.
        if (digest.refused())
            throw FirmwareError(QStringLiteral("固件校验文件无法读取: ") +
                                (digest.tooLarge ? QStringLiteral("%1 bytes").arg(*digest.tooLarge)
                                                 : digest.status));
        // A checksum file that merely failed to load, as with a 404, skips the comparison and the
        // image is returned as it came.
        if (digest.ok) {
            // "<hex digest>" or "<hex digest>  <file name>", as sha256sum writes it.
            const QString expected = QString::fromLatin1(digest.body)
                                         .section(QRegularExpression(QStringLiteral("\\s+")), 0, 0,
                                                  QString::SectionSkipEmpty);
            const QString actual = QString::fromLatin1(
                QCryptographicHash::hash(image.body, QCryptographicHash::Sha256).toHex());
            // toHex() writes lower case while the file may use upper case. An empty checksum file
            // gives an empty text, which never equals 64 digits, so the image is rejected.
            if (expected.compare(actual, Qt::CaseInsensitive) != 0) {
                qCWarning(lcFirmware).noquote()
                    << "[WARNING] SHA-256 of" << url.toDisplayString() << "is" << actual
                    << "but the checksum file says" << expected;
                throw FirmwareError(QStringLiteral("固件文件校验失败 (SHA-256 不一致)"));
            }
            qCInfo(lcFirmware).noquote() << "[INFO] SHA-256 checked:" << actual;
        }
        co_return image.body;
    } catch (const FirmwareError &e) {
        qCCritical(lcFirmware).noquote() << "加载固件文件错误:" << e.message();
        throw;
    }
}

} // namespace t3orb
