#pragma once

#include "HidSession.h"
#include "base/OneShot.h"

#include <QCoroTask>

#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <variant>

namespace t3orb {

class HidDeviceHandle;

// One queued piece of device traffic: a pause, or a request whose reply is read after writing.
struct QueueEntry {
    struct Outcome {
        Report reply;
        std::exception_ptr error;
    };
    std::variant<int /* pause in ms */, CommandList> work;
    // Which input report answers the request; none: the next one, whatever it holds.
    std::function<bool(const Report &)> accepts;
    OneShot<Outcome> done;
};

// The command queue of one address. Only one request is in flight at a time.
struct CommandQueueWrapper {
    bool isFlushing = false;
    std::deque<std::shared_ptr<QueueEntry>> commandQueue;
};

// Request/reply exchanges with one device. Cheap to make: every transport for an address shares
// that address's handle and command queue through the session.
class CommandTransport {
public:
    CommandTransport(HidSession &session, QString address);

    QString address;
    // How a device's reply names its request. Without one, a request takes the next input
    // report; with one, reports that answer something else (a late reply to a request of an
    // ended session, an earlier request's reply that came after its time ran out) are passed
    // over, so every request gets its own reply or none.
    std::function<bool(const CommandList &request, const Report &reply)> replyRule;

    std::shared_ptr<HidDeviceHandle> getHID() const { return m_handle; }
    int getVendorIdId() const;
    int getProductId() const;
    CommandQueueWrapper &commandQueueWrapper() const { return *m_queue; }

    // Queues a request; completes with its reply, or the empty report after 500 ms without one.
    // Fails only when the address is unknown.
    QCoro::Task<Report> sendDeviceData(CommandList command = {});
    QCoro::Task<Report> getDeviceData(CommandList command = {}) {
        return sendDeviceData(std::move(command));
    }
    // Queues a pause between two requests.
    QCoro::Task<void> timeout(int milliseconds);
    // Runs the queue until it is empty; does nothing while it already runs.
    void flushQueue();

    // Writes the list (padded to 64 entries) and reads one reply. A write error is logged and the
    // read goes on, so it normally ends with the empty report.
    QCoro::Task<Report> webhid_write_command(CommandList command);
    QCoro::Task<Report> webhid_read_command();
    // Writes the list outside the queue and reads nothing; a write error reaches the caller.
    QCoro::Task<QString> webhid_send_command(CommandList command);

private:
    QCoro::Task<Report> enqueue(std::variant<int, CommandList> work);

    std::shared_ptr<HidDeviceHandle> m_handle;
    std::shared_ptr<CommandQueueWrapper> m_queue;
    // The session's tracker runs the queue's pump (a handle: the transport may outlive it).
    WorkTracker m_work;
};

} // namespace t3orb
