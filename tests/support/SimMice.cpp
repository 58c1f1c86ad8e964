#include "SimMice.h"

#include "EventLoop.h"

namespace t3orb::test {

QString SimSession::attach(const std::shared_ptr<sim::SimDevice> &device, bool granted) {
    backend.plug(device, granted);
    for (const HidCacheEntry &entry : run(session->discovery().devices())) {
        if (entry._device == device)
            return entry.address;
    }
    return {};
}

} // namespace t3orb::test
