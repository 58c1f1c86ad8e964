#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

class QLocalServer;
class QLocalSocket;
class QLockFile;

namespace t3orb::host {

// Keeps the program to one running copy per user. The first copy holds a lock file and listens
// on a local socket, both named after the application identifier; a later copy finds the lock
// taken, sends its working directory and arguments over the socket and ends.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    explicit SingleInstance(const QString &applicationId, QObject *parent = nullptr);
    ~SingleInstance() override;

    // True when this is the first copy; it then listens for later launches.
    bool tryBecomePrimary();
    // In a later copy: delivers the launch to the first one. False when it did not answer
    // within `timeoutMs` (it may still be starting).
    bool handOver(const QString &workingDirectory, const QStringList &arguments,
                  int timeoutMs = 5000);

    QString serverName() const { return m_serverName; }

signals:
    void launchedAgain(const QString &workingDirectory, const QStringList &arguments);

private:
    void receive(QLocalSocket *socket);

    QString m_serverName;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer *m_server = nullptr;
};

} // namespace t3orb::host
