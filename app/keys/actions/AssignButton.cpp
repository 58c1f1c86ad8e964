#include "AssignButton.h"

#include "context/ContextLogging.h"
#include "context/DeviceContext.h"

#include "profiles/ProfileStore.h"

#include <exception>
#include <optional>

namespace t3orb {

QCoro::Task<bool> assignButton(DeviceContext &context, int index, Assignment assignment) {
    MouseKeyList keys = context.mouseKeys();
    if (index < 0 || index >= keys.size())
        co_return false;
    MouseKey &key = keys[index];
    key.keyName = assignment.keyName;
    key.type = assignment.type;
    key.code1 = assignment.code1;
    key.code2 = assignment.code2;
    key.code3 = assignment.code3;
    // The table leaves for the mouse first; the screens and the stored profile follow in the same
    // turn of the event loop, so nobody sees the difference but the mouse answers sooner. Once
    // the write waits, the context may go away: only the protocol object, held here, is used.
    const std::shared_ptr<MouseProtocol> mouse = context.connectedMouse();
    std::optional<QCoro::Task<void>> write;
    if (mouse)
        write.emplace(mouse->setMouseKeys(keys));
    context.setMouseKeys(keys);
    context.profile().updateMouseKeys(context.profileIndex(), keys);
    if (!write)
        co_return true;
    try {
        co_await std::move(*write);
        co_return true;
    } catch (const std::exception &error) {
        qCWarning(lcContext) << "button table write failed:" << error.what();
        co_return false;
    }
}

} // namespace t3orb
