#include "Simulation.h"

#include "SimLogging.h"
#include "UpdateInterface.h"
#include "VirtualMouse.h"

#include <QDir>

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace t3orb::sim {

namespace {

// The state file's bytes, or why they cannot be the state: not a regular file, too large,
// unreadable. An absent file is no state at all (`found` false), not a problem.
struct StateRead {
    bool found = false;
    QByteArray bytes;
    QString problem;
};

StateRead readState(const QString &path) {
    StateRead read;
    const QFileInfo info(path);
    if (!info.exists())
        return read;
    read.found = true;
    if (!info.isFile()) {
        read.problem = QStringLiteral("not a regular file");
        return read;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        read.problem = file.errorString();
        return read;
    }
    read.bytes = file.read(SimulatedMouse::MaxStateBytes + 1);
    if (read.bytes.size() > SimulatedMouse::MaxStateBytes)
        read.problem = QStringLiteral("larger than %1 bytes").arg(SimulatedMouse::MaxStateBytes);
    return read;
}

// A mouse as it leaves the factory, on the firmware that lets the update be tried.
std::shared_ptr<VirtualMouse> freshMouse() {
    auto mouse = std::make_shared<VirtualMouse>(VirtualMouse::Link::Cable);
    mouse->state().firmwareVersion = SimulatedMouse::FirstFirmwareVersion;
    return mouse;
}

} // namespace

SimulatedMouse::SimulatedMouse(SimBackend &backend, QString stateFile, bool afresh)
    : m_backend(backend), m_stateFile(std::move(stateFile)), m_mouse(freshMouse()) {
    if (!m_stateFile.isEmpty() && !afresh) {
        const StateRead read = readState(m_stateFile);
        QString problem = read.problem;
        if (read.found && problem.isEmpty() && !m_mouse->loadState(read.bytes, &problem) &&
            problem.isEmpty())
            problem = QStringLiteral("not a virtual mouse state");
        if (read.found && !problem.isEmpty()) {
            // Kept for a look, out of the way of the next save.
            const QString aside = m_stateFile + QStringLiteral(".broken");
            QFile::remove(aside);
            const bool setAside = QFile::rename(m_stateFile, aside);
            qCWarning(lcSim).noquote()
                << "the virtual mouse starts afresh:" << m_stateFile
                << "could not be read (" + problem + ");"
                << (setAside ? QStringLiteral("it is now ") + aside
                             : QStringLiteral("it could not be set aside and stays as it is"));
            m_mouse = freshMouse();
        } else if (read.found) {
            m_saved = m_mouse->saveState();
        }
    }
    followRestarts();
    backend.plug(m_mouse);
}

void SimulatedMouse::followRestarts() {
    if (const std::shared_ptr<UpdateInterface> update = m_mouse->updateInterface()) {
        // The boot loader still answers the request that restarted it; the mouse leaves after.
        QObject::connect(update.get(), &UpdateInterface::restarted, update.get(), [this] {
            m_restart = m_backend.clock()->start(0, [this] {
                unplug();
                m_restart = m_backend.clock()->start(RestartMs, [this] {
                    m_restart.reset();
                    plugIn(m_link);
                });
            });
        });
    }
}

void SimulatedMouse::unplug() {
    m_restart.reset(); // a person's choice wins over a restart on its way
    if (!m_plugged)
        return;
    m_backend.unplug(m_mouse.get());
    m_plugged = false;
}

void SimulatedMouse::plugIn(VirtualMouse::Link link) {
    if (m_plugged && link == m_link)
        return;
    unplug();
    if (link != m_link) {
        // The same mouse behind another link: a device of the other kind with the same state.
        auto moved = std::make_shared<VirtualMouse>(link);
        moved->loadState(m_mouse->saveState());
        m_mouse = std::move(moved);
        m_link = link;
        followRestarts();
    }
    m_backend.plug(m_mouse);
    m_plugged = true;
}

bool SimulatedMouse::offerFirmware(const QString &folder, const QString &relativePath,
                                   const QString &version) {
    const QString path = QDir(folder).filePath(relativePath);
    if (QFileInfo(path).isFile())
        return true;
    QSaveFile file(path);
    const QByteArray image = UpdateInterface::makeImage(version, FirmwareImageBytes);
    if (!QDir().mkpath(QFileInfo(path).absolutePath()) || !file.open(QIODevice::WriteOnly) ||
        file.write(image) != image.size() || !file.commit()) {
        qCWarning(lcSim).noquote() << "no firmware image for the virtual mouse at" << path << "("
                                   << file.errorString() + ")";
        return false;
    }
    return true;
}

bool SimulatedMouse::save() {
    if (m_stateFile.isEmpty())
        return true;
    const QByteArray state = m_mouse->saveState();
    if (state == m_saved)
        return true;
    QSaveFile file(m_stateFile);
    if (!file.open(QIODevice::WriteOnly) || file.write(state) != state.size() || !file.commit()) {
        qCWarning(lcSim).noquote() << "the virtual mouse's state was not saved to" << m_stateFile
                                   << "(" + file.errorString() + ")";
        return false;
    }
    m_saved = state;
    return true;
}

} // namespace t3orb::sim
