#include "DeviceContext.h"

#include "ContextLogging.h"

#include "profiles/ProfileStore.h"

#include <exception>

// What the settings screens change on the mouse.
namespace t3orb {

namespace {

// Holds its own reference to the protocol, so the write can finish after the context has let go
// of the mouse; the session's teardown is what stops it from reaching the device.
QCoro::Task<void> sendConfig(std::shared_ptr<MouseProtocol> mouse, MouseConfig config) {
    try {
        co_await mouse->setMouseConfigData(config);
    } catch (const std::exception &error) {
        qCWarning(lcContext) << "configuration write failed:" << error.what();
    }
}

} // namespace

void DeviceContext::writeMouseConfig(const MouseConfig &config) {
    if (!m_connectedMouse)
        return;
    storeConfigInProfile(config);
    sendConfig(m_connectedMouse, config);
}

} // namespace t3orb
