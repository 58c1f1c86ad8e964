#pragma once

#include "HidTypes.h"
#include "base/Clock.h"

#include <deque>
#include <functional>
#include <memory>

namespace t3orb {

// The input reports of one device address that no request has claimed yet, and the reads that
// wait for the next one. Shared by every handle of that address for the session's lifetime.
class InboundReports {
public:
    using Reader = std::function<void(const Report &)>;

    struct BufferedReport {
        qint64 currTime; // arrival, whole milliseconds since the epoch on the session's clock
        Report message;
    };

    explicit InboundReports(std::shared_ptr<const Clock> clock) : m_clock(std::move(clock)) {}

    // An input report of the device: the oldest waiting reader takes it, or it is buffered.
    void route(const Report &report);
    // Delivers the next reply: a report of this very millisecond at once, else the next one to
    // arrive. A reader left over from an earlier timed-out read is dropped first.
    void read(Reader reader);
    // Drops every buffered report that arrived before `time`.
    void fastForward(qint64 time);
    // Ends every waiting read with the empty report, as if its time had run out.
    void endReads();

    const std::deque<BufferedReport> &buffer() const { return m_buffer; }
    std::size_t waitingReaderCount() const { return m_waitingReaders.size(); }

private:
    std::shared_ptr<const Clock> m_clock;
    std::deque<BufferedReport> m_buffer;
    std::deque<Reader> m_waitingReaders;
};

} // namespace t3orb
