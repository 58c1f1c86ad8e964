#include "SingleInstance.h"

#include "HostLogging.h"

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

// Per user: two users on one computer each get their own copy.
QString instanceName(const QString &applicationId) {
    const QByteArray home = QDir::homePath().toUtf8();
    const QByteArray user =
        QCryptographicHash::hash(home, QCryptographicHash::Sha1).toHex().left(12);
    return applicationId + u'-' + QString::fromLatin1(user);
}
} // namespace

SingleInstance::SingleInstance(const QString &applicationId, QObject *parent)
    : QObject(parent), m_serverName(instanceName(applicationId)),
      m_lock(std::make_unique<QLockFile>(
          QDir::temp().filePath(m_serverName + QStringLiteral(".lock")))) {
    // A lock left by a copy that crashed is taken over at once (QLockFile checks its process).
    m_lock->setStaleLockTime(0);
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::tryBecomePrimary() {
    if (!m_lock->tryLock(0)) {
        if (m_lock->error() != QLockFile::LockFailedError)
            qCWarning(lcHost) << "cannot create the single-instance lock" << m_lock->error()
                              << "- starting anyway";
        else
            return false;
    }
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    QLocalServer::removeServer(m_serverName); // a socket file left by a crashed copy
    if (!m_server->listen(m_serverName)) {
        qCWarning(lcHost).noquote()
            << "cannot listen for later launches:" << m_server->errorString();
        return true;
    }
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *socket = m_server->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] { receive(socket); });
        }
    });
    qCDebug(lcHost).noquote() << "listening for later launches on" << m_serverName;
    return true;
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
    emit launchedAgain(workingDirectory, arguments);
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
