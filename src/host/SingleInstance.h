#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

class QLocalServer;
class QLocalSocket;
class QLockFile;

namespace t3orb::host {

// Keeps the program to one running copy per data folder, which is one per user. The first copy
// holds a lock file in the data folder (beside the local store) and listens on a local socket named
// after that folder; a later copy finds the lock taken, sends its working directory and arguments
// over the socket and ends. Both names follow the folder the copies share (not the temp folder,
// which TMPDIR moves), so two launches that would use one store always meet.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    SingleInstance(const QString &applicationId, const QString &dataFolder,
                   QObject *parent = nullptr);
    ~SingleInstance() override;

    // True when this is the first copy (or becomes it: the lock was let go within `waitMs`); it
    // then listens for later launches. The command line holds the lock without listening while
    // it changes the mouse, for moments: a launch that could not hand over waits for it.
    bool tryBecomePrimary(int waitMs = 0);
    // In a later copy: asks the first one to quit and takes its place once it has. False when
    // the first copy neither answered nor let go within `timeoutMs`.
    bool replacePrimary(int timeoutMs = 10000);
    // In a later copy: delivers the launch to the first one. False when it did not answer
    // within `timeoutMs` (it may still be starting).
    bool handOver(const QString &workingDirectory, const QStringList &arguments,
                  int timeoutMs = 5000);

    QString serverName() const { return m_serverName; }

    // The argument a later copy hands over to ask the running one to quit (`--replace`).
    static const QString ReplaceArgument;

signals:
    void launchedAgain(const QString &workingDirectory, const QStringList &arguments);
    // A later copy started with --replace wants this one gone.
    void replaceRequested();

private:
    // With the lock held: takes later launches on the socket.
    void listen();
    void receive(QLocalSocket *socket);

    QString m_serverName;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer *m_server = nullptr;
};

} // namespace t3orb::host
