/*
 * Runs updates from the image file to the restarted mouse, and loads images on their own from
 * folders, URLs and a small HTTP server. An image is loaded and checked against its checksum file,
 * if there is one, before the mouse gets its first request; only then does the engine write it.
 * The fixture keeps each progress record, so tests can check what the user saw as well as what the
 * mouse received. Request code 0x05 is a data packet and 0x09 the restart.
 */
#include "UpdateFixture.h"

#include "firmware/FirmwareLoader.h"
#include "firmware/FirmwareUpdater.h"
#include "firmware/OtaUpdateEngine.h"

#include "support/TestLogging.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <sys/stat.h>

using namespace t3orb;
using namespace t3orb::test;
using sim::UpdateInterface;
using sim::VirtualMouse;

namespace {

const QString ImageName = QStringLiteral("firmware/T3ORB_V1.0.0(1).bin");

struct UpdaterTest : UpdateFixture {
    QTemporaryDir folder;
    std::shared_ptr<FirmwareUpdater> updater;
    QList<FirmwareProgress> records;
    // 8192 bytes make two sectors of 4096 and 152 packets of 54 bytes, enough to step in while the
    // run is still writing.
    QByteArray firmware = UpdateInterface::makeImage(QStringLiteral("1.0.0"), 8192);

    UpdaterTest() {
        updater = std::make_shared<FirmwareUpdater>(backend, QUrl::fromLocalFile(folder.path()));
        updater->setProgressCallback([this](const FirmwareProgress &p) { records.append(p); });
        // Opening a file for writing does not create its folder, so this must come before
        // writeFile.
        QDir(folder.path()).mkpath(QStringLiteral("firmware"));
        writeFile(ImageName, firmware);
    }

    // The file is closed when the function returns, so its bytes are on disk before a load starts.
    // A failed ASSERT ends only this function, not the test that called it.
    void writeFile(const QString &name, const QByteArray &bytes) {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QCoro::Task<bool> start(const QString &location = ImageName) {
        return updater->startUpdate(VirtualMouse::CableVendorId, VirtualMouse::ProductId,
                                    QStringLiteral("T3ORB"), location);
    }

    QStringList messages() const {
        QStringList list;
        for (const FirmwareProgress &p : records)
            list.append(p.message);
        return list;
    }
};

TEST_F(UpdaterTest, ASuccessfulRunReportsItsRecordsAndLetsTheInterfaceGoLater) {
    plug();
    ASSERT_TRUE(run(start()));
    // Guards the fixed positions read below; without it a short list would be read past its end.
    ASSERT_GE(records.size(), 5);
    EXPECT_EQ(records[0], (FirmwareProgress{0, QStringLiteral("正在加载固件文件..."),
                                            QStringLiteral("loading")}));
    EXPECT_EQ(records[1], (FirmwareProgress{5, QStringLiteral("固件文件加载成功 (8 KB)"),
                                            QStringLiteral("loading")}));
    EXPECT_EQ(records[2],
              (FirmwareProgress{5, QStringLiteral("开始升级流程..."), QStringLiteral("updating")}));
    EXPECT_EQ(records[3].message, QStringLiteral("0%"));
    // Searched for, not read at a fixed position. The erase step runs from 10 to 15 percent, so
    // the first of two sectors ends at 12.5; the number keeps the fraction while the text drops
    // it.
    EXPECT_TRUE(std::any_of(records.begin(), records.end(), [](const FirmwareProgress &p) {
        return p.message == u"12%" && p.percent == 12.5 && p.status == u"updating";
    }));
    EXPECT_EQ(records.last(), (FirmwareProgress{100, QStringLiteral("固件升级成功！设备将自动重启"),
                                                QStringLiteral("success")}));
    EXPECT_FALSE(updater->isUpdating);
    EXPECT_EQ(boot().image(), firmware);

    // The interface stays open until the mouse has had time to restart.
    spin(FirmwareUpdater::DisconnectAfterSuccessMs - 10);
    EXPECT_TRUE(boot().opened());
    spin(20);
    EXPECT_FALSE(boot().opened());
    EXPECT_FALSE(updater->deviceComm->isConnected);
}

TEST_F(UpdaterTest, ASecondStartWhileRunningIsRefusedAndTheFirstGoesOn) {
    plug();
    bool firstDone = false, firstResult = false;
    // A QCoro task starts as soon as it is called, and the coroutine reads its captures through
    // this lambda, so the lambda has to live until firstDone is set.
    auto first = [&]() -> QCoro::Task<void> {
        firstResult = co_await start();
        firstDone = true;
    };
    first();
    // Three packets show that the first run is in its write step, so the second start meets a run
    // that is really under way.
    ASSERT_TRUE(spinUntil([&] { return requests(0x05).size() >= 3; }));
    CapturedLog log("t3orb.firmware");
    EXPECT_FALSE(run(start()));
    EXPECT_TRUE(log.contains(QStringLiteral("升级正在进行中，请勿重复操作")));
    ASSERT_TRUE(spinUntil([&] { return firstDone; }));
    EXPECT_TRUE(firstResult);
    EXPECT_EQ(boot().image(), firmware);
    // One restart means that only one run got to its end.
    EXPECT_EQ(requests(0x09).size(), 1);
}

TEST_F(UpdaterTest, CancelMidWriteStopsSendingAndFailsTheRun) {
    plug();
    bool done = false, result = true;
    auto go = [&]() -> QCoro::Task<void> {
        result = co_await start();
        done = true;
    };
    go();
    ASSERT_TRUE(spinUntil([&] { return requests(0x05).size() >= 10; }));
    updater->cancel();
    // Taken right after cancel, with no event loop in between, so a packet sent later shows up as
    // a difference.
    const auto sent = boot().requestCount();
    ASSERT_TRUE(spinUntil([&] { return done; }));
    EXPECT_FALSE(result);
    EXPECT_EQ(boot().requestCount(), sent) << "nothing more reaches the mouse";
    EXPECT_FALSE(boot().opened());
    EXPECT_EQ(boot().restarts(), 0);
    const QStringList shown = messages();
    // A cancelled run leaves two records: the cancel itself as idle, then the failure as the last
    // one. The index is checked first because indexOf gives -1 when the text is absent.
    const qsizetype cancelled = shown.indexOf(QStringLiteral("升级已取消"));
    ASSERT_GE(cancelled, 0);
    EXPECT_EQ(records[cancelled].status, QStringLiteral("idle"));
    EXPECT_EQ(records.last(), (FirmwareProgress{0, QStringLiteral("固件升级失败，请重试"),
                                                QStringLiteral("error")}));
    EXPECT_FALSE(updater->isUpdating);
}

// An image without a checksum file is accepted, but a checksum file that is there must be readable
// and match. A digest is 64 hex digits: the second case has the right form and the wrong value,
// the third not even the form. Both end with the same message.
TEST_F(UpdaterTest, RefusesImagesItCannotLoadOrTrustWithoutTouchingTheMouse) {
    const QByteArray good = QCryptographicHash::hash(firmware, QCryptographicHash::Sha256).toHex();
    const struct {
        const char *name;
        QString location;
        QByteArray digest; // empty: no checksum file
        const char *message;
    } cases[] = {
        {"missing", QStringLiteral("firmware/none.bin"), {}, "升级失败: 加载固件文件失败: "},
        {"wrong digest", ImageName, QByteArray(64, 'a'), "升级失败: 固件文件校验失败"},
        {"unreadable digest", ImageName, "not a digest", "升级失败: 固件文件校验失败"},
    };
    plug();
    for (const auto &c : cases) {
        records.clear();
        // Removes the file the case before left behind, or the next one would be judged by the
        // wrong digest.
        QFile::remove(folder.filePath(ImageName + QStringLiteral(".sha256")));
        if (!c.digest.isEmpty())
            writeFile(ImageName + QStringLiteral(".sha256"), c.digest + "  T3ORB_V1.0.0(1).bin\n");
        EXPECT_FALSE(run(start(c.location))) << c.name;
        EXPECT_EQ(records.last().status, QStringLiteral("error")) << c.name;
        EXPECT_TRUE(records.last().message.startsWith(QString::fromUtf8(c.message)))
            << c.name << ": " << records.last().message.toStdString();
        EXPECT_EQ(boot().requestCount(), 0) << c.name;
        EXPECT_FALSE(updater->isUpdating);
    }
    // The right digest lets the same image through.
    writeFile(ImageName + QStringLiteral(".sha256"), good + "  T3ORB_V1.0.0(1).bin\n");
    EXPECT_TRUE(run(start()));
    EXPECT_EQ(boot().image(), firmware);
}

TEST_F(UpdaterTest, LoadsFromTheBaseFromAFileUrlOrFromALocalPath) {
    // With an empty base, images are looked for beside the program.
    FirmwareLoader beside{QUrl()};
    EXPECT_EQ(beside.resolve(ImageName),
              QUrl::fromLocalFile(QCoreApplication::applicationDirPath() + u'/' + ImageName));
    // This base has no slash at its end. Plain URL resolution would then replace its last part, so
    // the loader has to keep it.
    FirmwareLoader remote(QUrl(QStringLiteral("https://example.org/t3orb")));
    EXPECT_EQ(remote.resolve(ImageName).toString(),
              QStringLiteral("https://example.org/t3orb/firmware/T3ORB_V1.0.0(1).bin"));

    const QString local = folder.filePath(ImageName);
    for (const QString &location : {ImageName, local, QUrl::fromLocalFile(local).toString()})
        EXPECT_EQ(run(updater->loader().loadFirmware(location)), firmware)
            << location.toStdString();
}

// Serves fixed files over HTTP on a local port; anything else is 404 Not Found.
class FileServer {
public:
    QHash<QByteArray, QByteArray> files;

    FileServer() {
        // Without a port number the system picks a free one, so base() has to ask for it after
        // listen.
        server.listen(QHostAddress::LocalHost);
        QObject::connect(&server, &QTcpServer::newConnection, [this] {
            QTcpSocket *socket = server.nextPendingConnection();
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                // The request line reads GET, path, HTTP version, so the second word is the path.
                // An empty line gives an empty path and with it a 404.
                const QByteArray path = socket->readLine().split(' ').value(1);
                const bool found = files.contains(path);
                const QByteArray body = files.value(path);
                socket->write((found ? "HTTP/1.1 200 OK\r\n" : "HTTP/1.1 404 Not Found\r\n") +
                              QByteArray("Content-Length: ") + QByteArray::number(body.size()) +
                              "\r\nConnection: close\r\n\r\n" + body);
                socket->disconnectFromHost();
            });
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        });
    }
    QUrl base() const {
        return QUrl(QStringLiteral("http://127.0.0.1:%1/t3orb/").arg(server.serverPort()));
    }

private:
    // Declared after files, so it goes first and takes its sockets with it; no handler can then
    // reach a map that is gone.
    QTcpServer server;
};

TEST_F(UpdaterTest, LoadsOverHttpWithTheServersStatusTextOnFailure) {
    FileServer http;
    http.files.insert("/t3orb/firmware/image.bin", firmware);
    FirmwareLoader loader(http.base());
    // No checksum file is served yet: its 404 counts as having none, not as a failed load.
    EXPECT_EQ(run(loader.loadFirmware(QStringLiteral("firmware/image.bin"))), firmware);

    http.files.insert("/t3orb/firmware/image.bin.sha256", QByteArray(64, '0'));
    EXPECT_THROW(run(loader.loadFirmware(QStringLiteral("firmware/image.bin"))), FirmwareError);

    // Caught by hand because the text is checked too; EXPECT_THROW looks only at the type.
    try {
        run(loader.loadFirmware(QStringLiteral("firmware/other.bin")));
        ADD_FAILURE() << "a missing image loaded";
    } catch (const FirmwareError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("加载固件文件失败: Not Found"));
    }
}

// Neither the image nor its checksum file is read past its limit, and neither from a pipe or
// device: the load fails at once with the reason, instead of filling memory or waiting.
TEST_F(UpdaterTest, NeverReadsPastTheLimitsOrFromAnythingButAFile) {
    const QString image = folder.filePath(ImageName);
    const QString digest = image + QStringLiteral(".sha256");
    const QString huge = folder.filePath(QStringLiteral("huge.bin"));
    QFile hugeFile(huge);
    ASSERT_TRUE(hugeFile.open(QIODevice::WriteOnly));
    // The LL matters: 2 * 1024 * 1024 * 1024 does not fit in an int.
    ASSERT_TRUE(hugeFile.resize(2LL * 1024 * 1024 * 1024)); // sparse
    hugeFile.close();
    const QString endless = folder.filePath(QStringLiteral("endless.bin"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), endless));
    FileServer http;
    http.files.insert("/t3orb/over.bin", QByteArray(OtaUpdateEngine::MAX_FILE_SIZE + 1, 'x'));
    // The limit itself is still allowed: 409600 bytes load and 409601 do not. The content is only
    // filler, so the loader does not judge what is in the image.
    http.files.insert("/t3orb/limit.bin", QByteArray(OtaUpdateEngine::MAX_FILE_SIZE, 'x'));

    const struct {
        const char *what;
        QUrl base;
        QString location;
        const char *message; // null: loads
    } cases[] = {
        {"a 2 GB image", {}, huge, "固件文件过大: 2147483648"},
        {"a link to an endless device", {}, endless, "加载固件文件失败: "},
        {"an image of one byte over the limit, downloaded", http.base(), QStringLiteral("over.bin"),
         "固件文件过大: 409601"},
        {"an image of the limit, downloaded", http.base(), QStringLiteral("limit.bin"), nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        FirmwareLoader loader(c.base);
        try {
            run(loader.loadFirmware(c.location));
            EXPECT_FALSE(c.message) << "it loaded";
        } catch (const FirmwareError &e) {
            ASSERT_TRUE(c.message) << e.message().toStdString();
            EXPECT_TRUE(e.message().startsWith(QString::fromUtf8(c.message)))
                << e.message().toStdString();
        }
    }

    // A checksum file that is a named pipe would leave the image unchecked, or the load waiting.
    ASSERT_EQ(mkfifo(QFile::encodeName(digest).constData(), 0600), 0);
    try {
        run(updater->loader().loadFirmware(image));
        ADD_FAILURE() << "an image loaded beside a checksum file that cannot be read";
    } catch (const FirmwareError &e) {
        // Only an absent checksum file may be skipped. One that exists but is no regular file ends
        // the load, with a message that names it rather than the image.
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("固件校验文件无法读取")))
            << e.message().toStdString();
    }
}

} // namespace
