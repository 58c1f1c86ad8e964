#include "SingleInstance.h"

#include "HostLogging.h"

#include "store/LocalStore.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QThread>

namespace t3orb::host {

namespace {
constexpr quint32 LaunchMagic = 0x54334F52; // "T3OR"
constexpr quint8 Acknowledged = 1;
// A launch message is a folder and a few arguments; anything larger is not one of ours.
constexpr qint64 MaxMessageBytes = 1 << 20;
constexpr int RetryPauseMs = 50;

// Per data folder: two users on one computer, or two stores of one user, each get their own copy.
// Qt places a socket with a plain name under the temp folder on Unix and in the pipe namespace on
// Windows; the name carries the folder, so copies with different temp folders still find it.
QString instanceName(const QString &applicationId, const QString &dataFolder) {
    const QByteArray folder = QDir(dataFolder).absolutePath().toUtf8();
    const QByteArray id =
        QCryptographicHash::hash(folder, QCryptographicHash::Sha1).toHex().left(12);
    return applicationId + u'-' + QString::fromLatin1(id);
}

#ifdef Q_OS_UNIX
// A Unix socket path must fit in sockaddr_un (108 bytes with the terminator on Linux).
constexpr qsizetype MaxSocketPath = 100;
#endif

// Where the socket is: beside the lock in the data folder when that path is short enough (the
// temp folder differs between launches with another TMPDIR), else the plain name.
QString serverAddress(const QString &name, const QString &dataFolder) {
#ifdef Q_OS_UNIX
    const QString path = QDir(dataFolder).absoluteFilePath(QStringLiteral("instance.socket"));
    if (path.toLocal8Bit().size() <= MaxSocketPath)
        return path;
#else
    Q_UNUSED(dataFolder)
#endif
    return name;
}
} // namespace

const QString SingleInstance::ReplaceArgument = QStringLiteral("--replace");

SingleInstance::SingleInstance(const QString &applicationId, const QString &dataFolder,
                               QObject *parent)
    : QObject(parent),
      m_serverName(serverAddress(instanceName(applicationId, dataFolder), dataFolder)),
      m_lock(std::make_unique<QLockFile>(
          QDir(dataFolder).absoluteFilePath(LocalStore::InstanceLockFileName))) {
    QDir().mkpath(dataFolder);
    // A lock left by a copy that crashed is taken over at once (QLockFile checks its process).
    m_lock->setStaleLockTime(0);
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::tryBecomePrimary(int waitMs) {
    if (!m_lock->tryLock(waitMs)) {
        if (m_lock->error() != QLockFile::LockFailedError)
            qCWarning(lcHost) << "cannot create the single-instance lock" << m_lock->error()
                              << "- starting anyway";
        else
            return false;
    }
    listen();
    return true;
}

void SingleInstance::listen() {
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    QLocalServer::removeServer(m_serverName); // a socket file left by a crashed copy
    if (!m_server->listen(m_serverName)) {
        qCWarning(lcHost).noquote()
            << "cannot listen for later launches:" << m_server->errorString();
        return;
    }
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *socket = m_server->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] { receive(socket); });
        }
    });
    qCDebug(lcHost).noquote() << "listening for later launches on" << m_serverName;
}

void SingleInstance::receive(QLocalSocket *socket) {
    if (socket->bytesAvailable() > MaxMessageBytes) {
        qCWarning(lcHost) << "dropped an oversized launch message";
        socket->abort();
        return;
    }
    QDataStream in(socket);
    in.setVersion(QDataStream::Qt_6_4);
    in.startTransaction();
    quint32 magic = 0;
    QString workingDirectory;
    QStringList arguments;
    in >> magic >> workingDirectory >> arguments;
    if (!in.commitTransaction())
        return; // wait for the rest
    if (magic != LaunchMagic) {
        qCWarning(lcHost) << "dropped a launch message that is not ours";
        socket->abort();
        return;
    }
    socket->write(QByteArray(1, char(Acknowledged)));
    socket->flush();
    socket->disconnectFromServer();
    if (arguments.contains(ReplaceArgument)) {
        emit replaceRequested();
        return;
    }
    emit launchedAgain(workingDirectory, arguments);
}

bool SingleInstance::replacePrimary(int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    if (!handOver(QDir::currentPath(), {ReplaceArgument}, timeoutMs))
        return false;
    // The first copy quits once its event loop runs again; its lock goes with it.
    const qint64 left = qMax<qint64>(0, timeoutMs - clock.elapsed());
    if (!m_lock->tryLock(int(left))) {
        qCWarning(lcHost) << "the running copy did not quit in time";
        return false;
    }
    listen();
    return true;
}

bool SingleInstance::handOver(const QString &workingDirectory, const QStringList &arguments,
                              int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    QLocalSocket socket;
    // The first copy takes the lock a moment before it listens; keep knocking until then.
    while (true) {
        socket.connectToServer(m_serverName);
        if (socket.waitForConnected(qMax<qint64>(1, timeoutMs - clock.elapsed())))
            break;
        if (clock.elapsed() >= timeoutMs)
            return false;
        QThread::msleep(RetryPauseMs);
    }
    QByteArray message;
    QDataStream out(&message, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_4);
    out << LaunchMagic << workingDirectory << arguments;
    socket.write(message);
    while (socket.bytesToWrite() > 0)
        if (!socket.waitForBytesWritten(qMax<qint64>(1, timeoutMs - clock.elapsed())))
            return false;
    while (socket.bytesAvailable() < 1)
        if (!socket.waitForReadyRead(qMax<qint64>(1, timeoutMs - clock.elapsed())))
            return false;
    char reply = 0;
    socket.getChar(&reply);
    return quint8(reply) == Acknowledged;
}

} // namespace t3orb::host
