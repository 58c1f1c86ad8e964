/*
 * Plugs simulated devices into a session's backend, switches virtual mice to strict and keeps them
 * until the session's destructor has checked each one for malformed frames.
 */
#include "SimMice.h"

#include "EventLoop.h"

#include <gtest/gtest.h>

namespace t3orb::test {

SimSession::~SimSession() {
    for (const auto &mouse : std::as_const(m_mice))
        expectWellFormedRequests(*mouse);
}

QString SimSession::attach(const std::shared_ptr<sim::SimDevice> &device, bool granted) {
    if (auto mouse = std::dynamic_pointer_cast<sim::VirtualMouse>(device)) {
        mouse->setStrict(true);
        m_mice.append(mouse);
    }
    backend.plug(device, granted);
    // Matched by device pointer, not by ids, so two identical mice each get their own entry; a
    // device that discovery does not list yields an empty address.
    for (const HidCacheEntry &entry : run(session->discovery().devices())) {
        if (entry._device == device)
            return entry.address;
    }
    return {};
}

void expectWellFormedRequests(const sim::VirtualMouse &mouse) {
    EXPECT_EQ(mouse.malformedFrames(), 0)
        << "the virtual mouse received requests whose header is not the protocol's "
           "(T3ORB_LOG=1 shows them)";
}

} // namespace t3orb::test
