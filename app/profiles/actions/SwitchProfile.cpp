#include "SwitchProfile.h"

#include "LoadProfile.h"
#include "context/DeviceContext.h"
#include "profiles/ProfileRecord.h"
#include "profiles/ProfileStore.h"
#include "profiles/ProfilesLogging.h"

#include <QPointer>

#include <nlohmann/json.hpp>

namespace t3orb {

QCoro::Task<bool> switchProfile(DeviceContext &context, int index) {
    ProfileStore &store = context.profile();
    const nlohmann::ordered_json profiles = store.profiles();
    if (context.profileSwitchRunning() || index < 0 || index >= static_cast<int>(profiles.size()) ||
        isActiveProfile(profiles[std::size_t(index)]))
        co_return false;
    qCInfo(lcProfiles) << "switching to profile" << index + 1;
    context.setProfileSwitchRunning(true);
    const QPointer<DeviceContext> alive(&context);
    // The profile as it was before it became active: its own record, not a merged one. Its
    // writes start first and hand the first frame over at once; the list marks it active right
    // after, in the same turn, so the mouse never waits for the disk.
    QCoro::Task<void> load = loadCustomProfile(context, profiles[std::size_t(index)]);
    context.setProfileIndex(index);
    store.activeProfile(index);
    co_await std::move(load);
    if (alive)
        alive->setProfileSwitchRunning(false);
    co_return true;
}

} // namespace t3orb
