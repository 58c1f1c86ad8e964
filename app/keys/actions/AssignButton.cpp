#include "AssignButton.h"

#include "context/ContextLogging.h"
#include "context/DeviceContext.h"

#include "profiles/ProfileStore.h"

#include <exception>
#include <memory>
#include <utility>

namespace t3orb {

namespace {

// The mouse's key table write, from its start to its answer. It holds the mouse, not the context:
// callers may start it and go, and the context may go while the write waits.
QCoro::Task<bool> writeKeyTable(std::shared_ptr<MouseProtocol> mouse, MouseKeyList keys) {
    if (!mouse)
        co_return true;
    try {
        co_await mouse->setMouseKeys(std::move(keys));
        co_return true;
    } catch (const std::exception &error) {
        qCWarning(lcContext) << "button table write failed:" << error.what();
        co_return false;
    }
}

QCoro::Task<bool> refused() {
    co_return false;
}

} // namespace

QCoro::Task<bool> assignButton(DeviceContext &context, int index, Assignment assignment) {
    MouseKeyList keys = context.mouseKeys();
    if (index < 0 || index >= keys.size())
        return refused();
    MouseKey &key = keys[index];
    key.keyName = assignment.keyName;
    key.type = assignment.type;
    key.code1 = assignment.code1;
    key.code2 = assignment.code2;
    key.code3 = assignment.code3;
    // The table leaves for the mouse first; the screens and the stored profile follow in the same
    // turn of the event loop, so nobody sees the difference but the mouse answers sooner.
    QCoro::Task<bool> write = writeKeyTable(context.connectedMouse(), keys);
    context.setMouseKeys(keys);
    context.profile().updateMouseKeys(context.profileIndex(), keys);
    return write;
}

} // namespace t3orb
