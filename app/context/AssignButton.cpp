/*
 * Puts one button's new assignment into the context and the profile, then writes the whole key
 * table to the connected mouse, if there is one.
 */
#include "AssignButton.h"

#include "ContextLogging.h"
#include "DeviceContext.h"

#include "profiles/ProfileStore.h"

#include <exception>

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
    context.setMouseKeys(keys);
    context.profile().updateMouseKeys(context.profileIndex(), keys);

    // From here on the context may go away: only the protocol object, held here, is used.
    const std::shared_ptr<MouseProtocol> mouse = context.connectedMouse();
    // With no mouse connected, the change made in the context and the profile counts as success.
    if (!mouse)
        co_return true;
    try {
        co_await mouse->setMouseKeys(std::move(keys));
        co_return true;
    } catch (const std::exception &error) {
        // The context and the profile keep the new assignment after a failed write; only the
        // result tells the caller.
        qCWarning(lcContext) << "button table write failed:" << error.what();
        co_return false;
    }
}

} // namespace t3orb
