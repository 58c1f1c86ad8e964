#include "InboundReports.h"

#include <utility>

namespace t3orb {

void InboundReports::route(const Report &report) {
    if (!m_waitingReaders.empty()) {
        Reader reader = std::move(m_waitingReaders.front());
        m_waitingReaders.pop_front();
        reader(report);
        return;
    }
    const qint64 now = m_clock->now();
    // Every read discards what arrived before its own millisecond, so older reports can go now;
    // this keeps the buffer small when a device talks and nobody asks.
    fastForward(now);
    m_buffer.push_back({now, report});
}

void InboundReports::read(Reader reader) {
    m_waitingReaders.clear();
    fastForward(m_clock->now());
    if (!m_buffer.empty()) {
        Report report = std::move(m_buffer.front().message);
        m_buffer.pop_front();
        reader(report);
        return;
    }
    m_waitingReaders.push_back(std::move(reader));
}

void InboundReports::endReads() {
    std::deque<Reader> readers = std::exchange(m_waitingReaders, {});
    for (Reader &reader : readers)
        reader(Report{});
}

void InboundReports::fastForward(qint64 time) {
    while (!m_buffer.empty() && m_buffer.front().currTime < time)
        m_buffer.pop_front();
}

} // namespace t3orb
