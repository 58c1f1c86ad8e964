#include "CommandTransport.h"

#include "HidDeviceHandle.h"
#include "HidLogging.h"
#include "base/Clock.h"

namespace t3orb {

namespace {

// Report id + 64 data bytes: the mouse's output report. Short lists are padded here rather than
// by the platform, because not every platform pads a short report (hidraw sends it as it is).
constexpr std::size_t PaddedCommandSize = 1 + 64;

CommandList padded(CommandList command) {
    if (command.size() < PaddedCommandSize)
        command.resize(PaddedCommandSize, 0);
    return command;
}

// Writes and reads through the handle only, so a flush can outlive the transport that started it.
QCoro::Task<Report> writeAndRead(std::shared_ptr<HidDeviceHandle> hid, CommandList command,
                                 HidDeviceHandle::ReplyFilter accepts = {}) {
    try {
        hid->hid_write(padded(std::move(command)));
    } catch (const std::exception &e) {
        qCWarning(lcHid) << "writing to HID device" << hid->address << "failed:" << e.what();
    }
    co_return co_await hid->readP(std::move(accepts));
}

QCoro::Task<void> runQueue(std::shared_ptr<HidDeviceHandle> hid,
                           std::shared_ptr<CommandQueueWrapper> queue) {
    queue->isFlushing = true;
    while (!queue->commandQueue.empty()) {
        std::shared_ptr<QueueEntry> entry = std::move(queue->commandQueue.front());
        queue->commandQueue.pop_front();
        QueueEntry::Outcome outcome;
        try {
            if (const int *ms = std::get_if<int>(&entry->work)) {
                // A session that has ended has no more traffic to pace.
                if (!hid->sessionEnded())
                    co_await pause(hid->clock(), *ms);
            } else {
                outcome.reply = co_await writeAndRead(
                    hid, std::move(std::get<CommandList>(entry->work)), std::move(entry->accepts));
            }
        } catch (...) {
            outcome.error = std::current_exception();
        }
        entry->done.set(std::move(outcome));
    }
    queue->isFlushing = false;
}

} // namespace

CommandTransport::CommandTransport(HidSession &session, QString address)
    : address(std::move(address)), m_handle(session.handle(this->address)),
      m_queue(session.commandQueue(this->address)), m_work(session.work()) {}

int CommandTransport::getVendorIdId() const {
    return m_handle->vendorId;
}

int CommandTransport::getProductId() const {
    return m_handle->productId;
}

void CommandTransport::flushQueue() {
    if (m_queue->isFlushing)
        return;
    m_work.start(runQueue(m_handle, m_queue), lcHid(), "command queue");
}

QCoro::Task<Report> CommandTransport::enqueue(std::variant<int, CommandList> work) {
    auto entry = std::make_shared<QueueEntry>();
    if (const CommandList *request = std::get_if<CommandList>(&work); request && replyRule) {
        // A lambda inside a coroutine, which the check takes for the coroutine.
        // NOLINTNEXTLINE(cppcoreguidelines-avoid-reference-coroutine-parameters)
        entry->accepts = [rule = replyRule, request = *request](const Report &reply) {
            return rule(request, reply);
        };
    }
    entry->work = std::move(work);
    m_queue->commandQueue.push_back(entry);
    if (!m_queue->isFlushing)
        flushQueue();
    QueueEntry::Outcome outcome = co_await entry->done;
    if (outcome.error)
        std::rethrow_exception(outcome.error);
    co_return outcome.reply;
}

QCoro::Task<Report> CommandTransport::sendDeviceData(CommandList command) {
    return enqueue(std::move(command));
}

QCoro::Task<void> CommandTransport::timeout(int milliseconds) {
    co_await enqueue(milliseconds);
}

QCoro::Task<Report> CommandTransport::webhid_write_command(CommandList command) {
    HidDeviceHandle::ReplyFilter accepts;
    if (replyRule)
        accepts = [rule = replyRule, request = command](const Report &r) {
            return rule(request, r);
        };
    return writeAndRead(m_handle, std::move(command), std::move(accepts));
}

QCoro::Task<Report> CommandTransport::webhid_read_command() {
    return m_handle->readP();
}

QCoro::Task<QString> CommandTransport::webhid_send_command(CommandList command) {
    m_handle->hid_write(padded(std::move(command)));
    co_return QStringLiteral("success");
}

} // namespace t3orb
