// Answers FUSE requests on one thread and device events from other threads, with both sides
// meeting in a State guarded by one mutex. Opening a node creates an OpenFile with its own report
// queue. Later requests find it by handle and go through liveNode() to learn whether the device is
// still there. deliverInput() answers a waiting read or fills the queue and wakes a poll, while
// written reports leave through the write handler. removeNode() marks files as gone but leaves
// their entries for onRelease() to erase. The mutex is not recursive, so the write handler must
// run without it.
#define FUSE_USE_VERSION 35
#include "HidrawFuse.h"

#include <fuse_lowlevel.h>
#include <linux/fuse.h>
#include <linux/hidraw.h>

#include <cerrno>
#include <cstring>
#include <deque>
#include <poll.h>
#include <stdexcept>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <unistd.h>
#include <vector>

namespace t3orb::sim::hidraw {

namespace {

// Inode 1 is the root folder, so nodes start right after it.
constexpr fuse_ino_t FirstNodeInode = 2;
// The kernel keeps this many input reports per open file and drops the oldest beyond.
constexpr std::size_t QueuedReportLimit = 64;
// Counts the leading report number too, so at most 4095 bytes of data reach the write handler.
constexpr std::size_t MaxReportBytes = 4096;

// Minor 0 becomes inode 2 and minor 3 inode 5; minorOf() reverses this and must change along with
// it.
fuse_ino_t inodeOf(int minor) {
    return FirstNodeInode + fuse_ino_t(minor);
}

// The root inode 1 gives -1, which finds no node as long as minors are not negative.
int minorOf(fuse_ino_t inode) {
    return inode >= FirstNodeInode ? int(inode - FirstNodeInode) : -1;
}

} // namespace

// Shared by the FUSE callbacks, which get it as the session's user data, and the device side of
// HidrawFuse. It must outlive the session, whose callbacks hold only a raw pointer to it.
struct HidrawFuse::State {
    struct Node {
        NodeIdentity identity;
        // Cleared instead of erasing the node, so that onGetattr() can still describe an inode the
        // kernel already knows, while look-ups and opens are refused.
        bool present = true;
        std::map<quint8, QByteArray> features; // as last set, report id first
    };
    // A read() left unanswered because nothing was queued. The request must be answered exactly
    // once, by a report, by removal, by release or by the destructor; until then the caller stays
    // blocked.
    struct PendingRead {
        fuse_req_t request;
        std::size_t size;
    };
    struct OpenFile {
        int minor = 0;
        bool gone = false; // its device went away; a node plugged in later is another one
        // Reports not yet read, oldest first. This and `reads` are not both filled: a read waits
        // only when the queue is empty, and a new report goes to a waiting read before it can be
        // queued.
        std::deque<QByteArray> queue;
        std::deque<PendingRead> reads;
        // Owned by this file from onPoll() until it is replaced, used by wake() or destroyed with
        // the file.
        fuse_pollhandle *poll = nullptr;
    };

    // Guards the nodes, the open files and the handle counter. The write handler is set before the
    // serving thread starts and then only read, so calling it needs no lock.
    mutable std::mutex mutex;
    std::map<int, Node> nodes;
    std::map<uint64_t, OpenFile> files;
    // Handles only count up, so a closed file's handle does not come to mean a later one.
    uint64_t nextFile = 1;
    WriteHandler onWrite;

    // Also finds nodes whose device has gone; callers that care must check `present`. The pointer
    // is good only while the mutex is held.
    Node *node(int minor) {
        auto it = nodes.find(minor);
        return it == nodes.end() ? nullptr : &it->second;
    }

    // The node an open file reads and writes, while its device is there.
    Node *liveNode(std::map<uint64_t, OpenFile>::iterator file) {
        // Accepts the end iterator, so callers can pass the result of a find() unchecked. Checking
        // `gone` as well as `present` matters when a minor is used again: a file opened on the old
        // hidraw3 must not reach a new hidraw3.
        if (file == files.end() || file->second.gone)
            return nullptr;
        Node *found = node(file->second.minor);
        return found && found->present ? found : nullptr;
    }

    // Tells a poll() waiting on the file that its state changed. Under the mutex.
    static void wake(OpenFile &file) {
        // A handle serves for one notification. The kernel then polls again and brings a fresh one
        // through onPoll(), so the old one is dropped here.
        if (file.poll) {
            fuse_lowlevel_notify_poll(file.poll);
            fuse_pollhandle_destroy(std::exchange(file.poll, nullptr));
        }
    }

    static void fillAttributes(struct stat &attributes, fuse_ino_t inode, int mode) {
        // Clearing everything leaves the owner and group as root, so mode 0600 admits only root.
        // The size stays 0 too, which does not cut reads short because onOpen() asks for direct
        // I/O.
        attributes = {};
        attributes.st_ino = inode;
        if (inode == FUSE_ROOT_ID) {
            attributes.st_mode = S_IFDIR | 0755;
            attributes.st_nlink = 2;
        } else {
            attributes.st_mode = S_IFREG | mode;
            attributes.st_nlink = 1;
        }
    }
};

namespace {

using State = HidrawFuse::State;

// The pointer given to fuse_session_new() in the constructor comes back here.
State &stateOf(fuse_req_t request) {
    return *static_cast<State *>(fuse_req_userdata(request));
}

void onLookup(fuse_req_t request, fuse_ino_t parent, const char *name) {
    State &state = stateOf(request);
    int minor = -1;
    // Nodes exist only directly below the root; names that do not match fall through to ENOENT.
    if (parent == FUSE_ROOT_ID && std::sscanf(name, "hidraw%d", &minor) == 1) {
        std::lock_guard lock(state.mutex);
        if (State::Node *node = state.node(minor); node && node->present) {
            fuse_entry_param entry{};
            entry.ino = inodeOf(minor);
            State::fillAttributes(entry.attr, entry.ino, node->identity.mode);
            // No caching: a node that goes away must be gone for the next look-up.
            fuse_reply_entry(request, &entry);
            return;
        }
    }
    fuse_reply_err(request, ENOENT);
}

void onGetattr(fuse_req_t request, fuse_ino_t inode, fuse_file_info *) {
    State &state = stateOf(request);
    struct stat attributes {};
    if (inode == FUSE_ROOT_ID) {
        State::fillAttributes(attributes, inode, 0);
        fuse_reply_attr(request, &attributes, 0);
        return;
    }
    std::lock_guard lock(state.mutex);
    // Presence is deliberately not tested, so fstat() on a file that is still open works after its
    // device has gone.
    State::Node *node = state.node(minorOf(inode));
    if (!node) {
        fuse_reply_err(request, ENOENT);
        return;
    }
    State::fillAttributes(attributes, inode, node->identity.mode);
    // A timeout of 0 makes the kernel ask again instead of keeping the attributes.
    fuse_reply_attr(request, &attributes, 0);
}

void onOpen(fuse_req_t request, fuse_ino_t inode, fuse_file_info *) {
    State &state = stateOf(request);
    std::unique_lock lock(state.mutex);
    State::Node *node = state.node(minorOf(inode));
    if (!node || !node->present) {
        lock.unlock();
        fuse_reply_err(request, ENODEV);
        return;
    }
    // The node was checked under this same lock, so removeNode() cannot slip in between and miss
    // marking the new file as gone.
    const uint64_t handle = state.nextFile++;
    state.files[handle].minor = minorOf(inode);
    lock.unlock();
    // libfuse offers no way to ask for a stream file, and without it the kernel holds a
    // write() behind a read() that blocks on another thread of the same file, which is how
    // hidapi's reader thread and the program's writes meet. So the reply is made by hand.
    fuse_open_out reply{};
    // The kernel sends this handle back with later requests on the file, where it arrives as
    // info->fh.
    reply.fh = handle;
    reply.open_flags = FOPEN_DIRECT_IO | FOPEN_NONSEEKABLE | FOPEN_STREAM;
    fuse_reply_buf(request, reinterpret_cast<const char *>(&reply), sizeof reply);
}

void onRelease(fuse_req_t request, fuse_ino_t, fuse_file_info *info) {
    State &state = stateOf(request);
    {
        std::lock_guard lock(state.mutex);
        auto it = state.files.find(info->fh);
        if (it != state.files.end()) {
            if (it->second.poll)
                fuse_pollhandle_destroy(it->second.poll);
            // No report can reach these requests once the file is erased, so they are answered
            // first.
            for (const State::PendingRead &read : it->second.reads)
                fuse_reply_err(read.request, EIO);
            state.files.erase(it);
        }
    }
    fuse_reply_err(request, 0);
}

void onRead(fuse_req_t request, fuse_ino_t, size_t size, off_t, fuse_file_info *info) {
    State &state = stateOf(request);
    std::unique_lock lock(state.mutex);
    auto it = state.files.find(info->fh);
    State::Node *node = state.liveNode(it);
    if (!node) {
        lock.unlock();
        fuse_reply_err(request, EIO);
        return;
    }
    State::OpenFile &file = it->second;
    if (!file.queue.empty()) {
        // One read() takes one whole report. With a 64-byte report and room for 32, the first 32
        // bytes are returned and the rest is dropped, because the report has already left the
        // queue.
        const QByteArray report = file.queue.front();
        file.queue.pop_front();
        lock.unlock();
        fuse_reply_buf(request, report.constData(), std::min<std::size_t>(size, report.size()));
        return;
    }
    if (info->flags & O_NONBLOCK) {
        lock.unlock();
        fuse_reply_err(request, EAGAIN);
        return;
    }
    // Returning without a reply is what makes read() block: the serving thread goes on to other
    // requests while the caller waits.
    file.reads.push_back({request, size}); // answered when a report arrives
}

// Looks up the minor under the mutex but calls the handler after releasing it, so that the handler
// may call deliverInput() or other methods that lock. The reply follows the handler, so it has
// returned before the program's write() does. A 65-byte write gives the handler the report number
// and 64 bytes of data.
void onWrite(fuse_req_t request, fuse_ino_t, const char *buffer, size_t size, off_t,
             fuse_file_info *info) {
    State &state = stateOf(request);
    int minor = -1;
    {
        std::lock_guard lock(state.mutex);
        auto it = state.files.find(info->fh);
        if (state.liveNode(it))
            minor = it->second.minor;
    }
    if (minor < 0) {
        fuse_reply_err(request, ENODEV);
        return;
    }
    if (size == 0 || size > MaxReportBytes) {
        fuse_reply_err(request, EINVAL);
        return;
    }
    // The first byte is the report number; the kernel takes it off for the device.
    state.onWrite(minor, quint8(buffer[0]), QByteArray(buffer + 1, qsizetype(size - 1)));
    fuse_reply_write(request, size);
}

// Answers a text ioctl with the string, its terminating zero and, as the result, the length
// including that zero. "Mouse" with room for 256 gives 6; with room for 4 it gives "Mou", the zero
// and 4.
void replyText(fuse_req_t request, const QByteArray &text, size_t room) {
    if (room == 0) {
        fuse_reply_ioctl(request, 0, nullptr, 0);
        return;
    }
    // The zero fill supplies the terminator, since at most room - 1 characters are copied over it.
    std::vector<char> out(room, 0);
    const std::size_t n = std::min<std::size_t>(room - 1, text.size());
    std::memcpy(out.data(), text.constData(), n);
    fuse_reply_ioctl(request, int(n + 1), out.data(), n + 1);
}

void onIoctl(fuse_req_t request, fuse_ino_t, unsigned int command, void *, fuse_file_info *info,
             unsigned, const void *in, size_t inSize, size_t outSize) {
    State &state = stateOf(request);
    std::unique_lock lock(state.mutex);
    auto it = state.files.find(info->fh);
    State::Node *node = state.liveNode(it);
    if (!node) {
        lock.unlock();
        fuse_reply_err(request, ENODEV);
        return;
    }
    // A copy, so that the branches which need only the identity can release the mutex before
    // replying.
    const NodeIdentity id = node->identity;
    if (_IOC_TYPE(command) != 'H') {
        lock.unlock();
        fuse_reply_err(request, ENOTTY);
        return;
    }
    // Every hidraw request carries its size in the request number, so the kernel prepares
    // the buffers of FUSE's restricted ioctls for us.
    switch (_IOC_NR(command)) {
    case _IOC_NR(HIDIOCGRDESCSIZE): {
        lock.unlock();
        const int size = int(id.reportDescriptor.size());
        fuse_reply_ioctl(request, 0, &size, sizeof size);
        return;
    }
    case _IOC_NR(HIDIOCGRDESC): {
        lock.unlock();
        hidraw_report_descriptor descriptor{};
        descriptor.size = quint32(id.reportDescriptor.size());
        std::memcpy(descriptor.value, id.reportDescriptor.constData(),
                    std::min<std::size_t>(sizeof descriptor.value, descriptor.size));
        fuse_reply_ioctl(request, 0, &descriptor, std::min(sizeof descriptor, outSize));
        return;
    }
    case _IOC_NR(HIDIOCGRAWINFO): {
        lock.unlock();
        hidraw_devinfo info{};
        info.bustype = 3; // USB
        // The kernel's structure has signed 16-bit ids, so 0xFF01 is carried as -255; the bits are
        // unchanged and callers convert back to unsigned.
        info.vendor = qint16(id.vendorId);
        info.product = qint16(id.productId);
        fuse_reply_ioctl(request, 0, &info, sizeof info);
        return;
    }
    case _IOC_NR(HIDIOCGRAWNAME(0)):
        lock.unlock();
        replyText(request, id.name, outSize);
        return;
    case _IOC_NR(HIDIOCGRAWPHYS(0)):
        lock.unlock();
        replyText(request, id.phys, outSize);
        return;
    case _IOC_NR(HIDIOCGRAWUNIQ(0)):
        lock.unlock();
        replyText(request, id.uniq, outSize);
        return;
    case _IOC_NR(HIDIOCSFEATURE(0)): {
        if (inSize == 0) {
            lock.unlock();
            fuse_reply_err(request, EINVAL);
            return;
        }
        const QByteArray report(static_cast<const char *>(in), qsizetype(inSize));
        // Stored whole under its first byte, replacing the earlier report of that id. This stays
        // under the mutex because `node` points into the shared map.
        node->features[quint8(report[0])] = report;
        lock.unlock();
        fuse_reply_ioctl(request, int(inSize), nullptr, 0);
        return;
    }
    case _IOC_NR(HIDIOCGFEATURE(0)): {
        // The caller puts the wanted report id in the first byte of its buffer. The answer is what
        // HIDIOCSFEATURE last stored under that id, id included, cut to the caller's room.
        const quint8 reportId = inSize > 0 ? static_cast<const quint8 *>(in)[0] : 0;
        auto feature = node->features.find(reportId);
        QByteArray report = feature != node->features.end() ? feature->second : QByteArray();
        lock.unlock();
        if (report.isEmpty()) {
            fuse_reply_err(request, EIO); // the device has no such report to give
            return;
        }
        const std::size_t n = std::min<std::size_t>(outSize, report.size());
        fuse_reply_ioctl(request, int(n), report.constData(), n);
        return;
    }
    default:
        lock.unlock();
        fuse_reply_err(request, ENOTTY);
    }
}

// Reports the current state and keeps the handle under one lock. If the lock were released in
// between, a report arriving then would find no handle to wake and the poll could sleep on.
void onPoll(fuse_req_t request, fuse_ino_t, fuse_file_info *info, fuse_pollhandle *handle) {
    State &state = stateOf(request);
    std::unique_lock lock(state.mutex);
    auto it = state.files.find(info->fh);
    State::Node *node = state.liveNode(it);
    unsigned events = POLLOUT | POLLWRNORM;
    if (!node) {
        events = POLLERR | POLLHUP;
    } else if (!it->second.queue.empty()) {
        events |= POLLIN | POLLRDNORM;
    }
    // The kernel passes a handle only when it wants to be notified. It is ours from here, so it is
    // either stored in place of the previous one or destroyed.
    if (handle) {
        if (it != state.files.end()) {
            if (it->second.poll)
                fuse_pollhandle_destroy(it->second.poll);
            it->second.poll = handle;
        } else {
            fuse_pollhandle_destroy(handle);
        }
    }
    lock.unlock();
    fuse_reply_poll(request, events);
}

// Callbacks left null are handled by libfuse itself.
const fuse_lowlevel_ops Operations = [] {
    fuse_lowlevel_ops ops{};
    ops.lookup = onLookup;
    ops.getattr = onGetattr;
    ops.open = onOpen;
    ops.release = onRelease;
    ops.read = onRead;
    ops.write = onWrite;
    ops.ioctl = onIoctl;
    ops.poll = onPoll;
    return ops;
}();

} // namespace

HidrawFuse::HidrawFuse(const QString &mountPoint, WriteHandler onWrite)
    : m_mountPoint(mountPoint), m_state(std::make_shared<State>()) {
    m_state->onWrite = std::move(onWrite);
    // Everyone may reach the files, and the kernel checks their modes: a node the user may
    // not open is refused the way a hidraw node without the udev rule is.
    const char *arguments[] = {"t3orb-fake-hidraw", "-o", "allow_other,default_permissions"};
    fuse_args args = FUSE_ARGS_INIT(3, const_cast<char **>(arguments));
    m_session = fuse_session_new(&args, &Operations, sizeof Operations, m_state.get());
    if (!m_session)
        throw std::runtime_error("FUSE refused to start a session");
    const QByteArray path = mountPoint.toLocal8Bit();
    if (fuse_session_mount(m_session, path.constData()) != 0) {
        // The destructor does not run when a constructor throws, so the session must be freed
        // here.
        fuse_session_destroy(std::exchange(m_session, nullptr));
        throw std::runtime_error("FUSE could not mount the device files at " + path.toStdString());
    }
    // Must exist before the thread starts, because serve() copies the descriptor into its poll
    // list once.
    m_stopEvent = eventfd(0, EFD_CLOEXEC);
    m_thread = std::thread([this] { serve(); });
}

HidrawFuse::~HidrawFuse() {
    const uint64_t one = 1;
    if (::write(m_stopEvent, &one, sizeof one) < 0) {
        // The thread would never notice; it is joined all the same below after the unmount.
    }
    // With the serving thread finished, no callback can add another waiting read while the rest
    // are answered.
    m_thread.join();
    {
        // Whatever still waits is answered before the connection goes.
        std::lock_guard lock(m_state->mutex);
        for (auto &[handle, file] : m_state->files) {
            for (const State::PendingRead &read : file.reads)
                fuse_reply_err(read.request, EIO);
            file.reads.clear();
            if (file.poll)
                fuse_pollhandle_destroy(std::exchange(file.poll, nullptr));
        }
    }
    // Comes after the replies above, which still need the session's connection.
    fuse_session_unmount(m_session);
    fuse_session_destroy(m_session);
    ::close(m_stopEvent);
}

void HidrawFuse::serve() {
    fuse_buf buffer{};
    // Waits on the stop event beside the FUSE descriptor, since a thread blocked in receiving
    // could not be told to end.
    pollfd waits[2] = {{fuse_session_fd(m_session), POLLIN, 0}, {m_stopEvent, POLLIN, 0}};
    while (!fuse_session_exited(m_session)) {
        if (::poll(waits, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        // Tested before the FUSE descriptor, so a stop takes effect even while requests keep
        // coming.
        if (waits[1].revents)
            break;
        const int received = fuse_session_receive_buf(m_session, &buffer);
        if (received == -EINTR || received == -EAGAIN)
            continue;
        if (received <= 0)
            break;
        fuse_session_process_buf(m_session, &buffer);
    }
    // libfuse allocates this on the first receive and reuses it for later ones, leaving the caller
    // to free it.
    free(buffer.mem);
}

QString HidrawFuse::filePath(int minor) const {
    return QStringLiteral("%1/hidraw%2").arg(m_mountPoint).arg(minor);
}

void HidrawFuse::addNode(const NodeIdentity &identity) {
    std::lock_guard lock(m_state->mutex);
    // Replaces what an earlier node left under the same minor, so stored feature reports do not
    // carry over. Files marked as gone stay that way.
    m_state->nodes[identity.minor] = State::Node{identity, true, {}};
}

void HidrawFuse::removeNode(int minor) {
    std::lock_guard lock(m_state->mutex);
    State::Node *node = m_state->node(minor);
    if (!node)
        return;
    node->present = false;
    for (auto &[handle, file] : m_state->files) {
        if (file.minor != minor || file.gone)
            continue;
        file.gone = true;
        for (const State::PendingRead &read : file.reads)
            fuse_reply_err(read.request, EIO);
        file.reads.clear();
        file.queue.clear();
        // Sent after `gone` is set, so the poll that follows sees ERR and HUP.
        State::wake(file);
    }
}

void HidrawFuse::deliverInput(int minor, const QByteArray &data) {
    std::lock_guard lock(m_state->mutex);
    State::Node *node = m_state->node(minor);
    if (!node || !node->present)
        return;
    // Numbered reports get their id in front here: id 11 with 63 bytes of data is read as 64
    // bytes.
    QByteArray report = data;
    if (node->identity.inputReportId != 0)
        report.prepend(char(node->identity.inputReportId));
    for (auto &[handle, file] : m_state->files) {
        if (file.minor != minor || file.gone)
            continue;
        // The longest-waiting read takes the report and the queue stays empty, so there is nothing
        // to wake a poll for.
        if (!file.reads.empty()) {
            const State::PendingRead read = file.reads.front();
            file.reads.pop_front();
            fuse_reply_buf(read.request, report.constData(),
                           std::min<std::size_t>(read.size, report.size()));
            continue;
        }
        // With 64 reports unread, the next one pushes out the first, so a slow reader loses the
        // oldest input.
        if (file.queue.size() >= QueuedReportLimit)
            file.queue.pop_front();
        file.queue.push_back(report);
        State::wake(file);
    }
}

int HidrawFuse::openCount(int minor) const {
    std::lock_guard lock(m_state->mutex);
    int count = 0;
    for (const auto &[handle, file] : m_state->files)
        count += file.minor == minor && !file.gone ? 1 : 0;
    return count;
}

} // namespace t3orb::sim::hidraw
