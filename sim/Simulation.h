#pragma once

#include "SimBackend.h"
#include "VirtualMouse.h"

#include <QByteArray>
#include <QString>

#include <memory>

namespace t3orb::sim {

// The virtual mouse of `--simulate` (one T3ORB on its cable), kept between runs in a state file (as
// the command line's
// `--virtual=STATE.json`), so that what a person changed on it is still there after a restart,
// as on a real mouse. Without a file, or afresh, it starts from its factory state.
class SimulatedMouse {
public:
    // The largest state file read; a bigger one is not a state this program wrote.
    static constexpr qint64 MaxStateBytes = 1 << 20;
    // The firmware a mouse starts on when it has no saved state: older than any release the
    // program offers, so that the update can be tried.
    static inline const QString FirstFirmwareVersion = QStringLiteral("099");
    // The size of the image offerFirmware() writes: a few seconds of update.
    static constexpr qsizetype FirmwareImageBytes = qsizetype{128} * 1024;

    // Plugs the mouse into `backend`. A state file that cannot be read is set aside (".broken")
    // and the mouse starts afresh; the reason goes to the log.
    SimulatedMouse(SimBackend &backend, QString stateFile, bool afresh);

    VirtualMouse &mouse() { return *m_mouse; }

    // Where the mouse hangs now, so that a person can try the offline state, the reconnect and
    // the receiver without the real thing.
    bool plugged() const { return m_plugged; }
    VirtualMouse::Link link() const { return m_link; }
    // The whole mouse goes away, as when its cable or receiver is pulled.
    void unplug();
    // Plugs the mouse in again by `link` (its cable, or its receiver), with all it keeps.
    void plugIn(VirtualMouse::Link link);
    // How long the mouse is away from the bus while it restarts after an update.
    static constexpr int RestartMs = 1500;
    // Writes the state when it changed since it was loaded or last written; false, and logged,
    // when it could not be written.
    bool save();

    // Writes an image of firmware `version` ("1.0.0") that this mouse takes to
    // `folder`/`relativePath`, unless one is there; false, and logged, when it cannot be written.
    static bool offerFirmware(const QString &folder, const QString &relativePath,
                              const QString &version);

private:
    // A mouse that restarts after an update leaves the bus and comes back, as a real one does.
    void followRestarts();

    SimBackend &m_backend;
    QString m_stateFile;
    std::shared_ptr<VirtualMouse> m_mouse;
    VirtualMouse::Link m_link = VirtualMouse::Link::Cable;
    bool m_plugged = true;
    ClockTimerPtr m_restart;
    QByteArray m_saved;
};

} // namespace t3orb::sim
