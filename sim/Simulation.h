#pragma once

#include "SimBackend.h"

#include <QByteArray>
#include <QString>

#include <memory>

namespace t3orb::sim {

class VirtualMouse;

// The virtual mouse of `--simulate` (one T3ORB on its cable), kept between runs in a state file (as the command line's
// `--virtual=STATE.json`), so that what a person changed on it is still there after a restart,
// as on a real mouse. Without a file, or afresh, it starts from its factory state.
class SimulatedMouse {
public:
    // The largest state file read; a bigger one is not a state this program wrote.
    static constexpr qint64 MaxStateBytes = 1 << 20;

    // Plugs the mouse into `backend`. A state file that cannot be read is set aside (".broken")
    // and the mouse starts afresh; the reason goes to the log.
    SimulatedMouse(SimBackend &backend, QString stateFile, bool afresh);

    VirtualMouse &mouse() { return *m_mouse; }
    // Writes the state when it changed since it was loaded or last written; false, and logged,
    // when it could not be written.
    bool save();

private:
    QString m_stateFile;
    std::shared_ptr<VirtualMouse> m_mouse;
    QByteArray m_saved;
};

} // namespace t3orb::sim
