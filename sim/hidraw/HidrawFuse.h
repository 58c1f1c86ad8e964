#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

struct fuse_session;

namespace t3orb::sim::hidraw {

// What the kernel knows of one hidraw node: its ids, names, report descriptor, and whether
// its reports are numbered (then reads start with the report id, as the kernel gives them).
struct NodeIdentity {
    int minor = 0;
    quint16 vendorId = 0;
    quint16 productId = 0;
    QByteArray name; // HIDIOCGRAWNAME
    QByteArray phys; // HIDIOCGRAWPHYS
    QByteArray uniq; // HIDIOCGRAWUNIQ
    QByteArray reportDescriptor;
    quint8 inputReportId = 0; // 0: unnumbered reports
    int mode = 0600;          // who may open the node
};

// The kernel side of hidraw nodes, served as files of a FUSE file system: one output report
// per write(), reads that block until an input report is queued for that open file, poll(),
// and the hidraw ioctls. A node that goes away answers as the kernel does for an unplugged
// device: reads fail with EIO, writes and ioctls with ENODEV, poll says ERR|HUP.
//
// FUSE requests are answered on the server's own thread; output reports are handed to the
// write handler there, so it must pass them on to whoever owns the device.
class HidrawFuse {
public:
    using WriteHandler = std::function<void(int minor, quint8 reportId, QByteArray data)>;

    // Mounts the file system at `mountPoint` (an existing empty folder) and starts serving.
    // Throws std::runtime_error when FUSE refuses.
    HidrawFuse(const QString &mountPoint, WriteHandler onWrite);
    ~HidrawFuse();
    HidrawFuse(const HidrawFuse &) = delete;
    HidrawFuse &operator=(const HidrawFuse &) = delete;

    // The file of a node: <mountPoint>/hidraw<minor>.
    QString filePath(int minor) const;

    void addNode(const NodeIdentity &identity);
    // The device went away: open files of it fail from now on, and the file disappears.
    void removeNode(int minor);
    // An input report (data without the report id) from the device to every open file of it.
    void deliverInput(int minor, const QByteArray &data);
    // How many files of the node are open now.
    int openCount(int minor) const;

    // What the file system's callbacks share with the device side; defined with them.
    struct State;

private:
    void serve();

    QString m_mountPoint;
    std::shared_ptr<State> m_state;
    fuse_session *m_session = nullptr;
    int m_stopEvent = -1;
    std::thread m_thread;
};

} // namespace t3orb::sim::hidraw
