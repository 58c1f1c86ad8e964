/*
 * Turns changes of the program in front into profile switches. A change reported by the source
 * sets m_pending and starts a short timer; when that runs out, check picks a profile and starts
 * switchTo as work of the context. While the mouse is away or switching is held back, m_pending
 * stays set, and the signals connected in follow start the timer again. applySetting creates and
 * drops the source as the stored setting goes on and off, and follow moves the whole arrangement
 * to another context.
 */
#include "ProfileFollower.h"

#include "SwitchProfile.h"
#include "context/DeviceContext.h"
#include "hid/HidSession.h"
#include "profiles/ProfileRecord.h"
#include "profiles/ProfileStore.h"
#include "profiles/ProfilesLogging.h"

#include <nlohmann/json.hpp>

namespace t3orb {

namespace {

// The first profile, in list order, that names one of `programs`.
std::optional<int> profileNaming(const nlohmann::ordered_json &profiles,
                                 const QStringList &programs) {
    for (std::size_t i = 0; i < profiles.size(); ++i) {
        for (const QString &named : profilePrograms(profiles[i])) {
            for (const QString &program : programs) {
                if (sameProgram(named, program))
                    return static_cast<int>(i);
            }
        }
    }
    return std::nullopt;
}

// Looks up by name because a position remembered from earlier could mean another profile after a
// deletion. An empty name stands for nothing to come back to and matches no profile.
std::optional<int> profileCalled(const nlohmann::ordered_json &profiles, const QString &name) {
    if (name.isEmpty())
        return std::nullopt;
    for (std::size_t i = 0; i < profiles.size(); ++i) {
        if (profileName(profiles[i]) == name)
            return static_cast<int>(i);
    }
    return std::nullopt;
}

std::optional<int> returnProfile(const nlohmann::ordered_json &profiles) {
    for (std::size_t i = 0; i < profiles.size(); ++i) {
        if (isReturnProfile(profiles[i]))
            return static_cast<int>(i);
    }
    return std::nullopt;
}

} // namespace

ProfileFollower::ProfileFollower(SourceFactory makeSource, QObject *parent)
    : QObject(parent), m_makeSource(std::move(makeSource)) {}

ProfileFollower::~ProfileFollower() = default;

void ProfileFollower::follow(DeviceContext &context) {
    if (m_context) {
        // The store is a sender of its own and needs its own disconnect; without both, an old
        // context that still lives would keep driving this follower.
        disconnect(m_context, nullptr, this, nullptr);
        disconnect(&m_context->profile(), nullptr, this, nullptr);
    }
    m_context = &context;
    m_settle.reset();
    m_pending = false;
    // With both names empty, check takes the new context's active profile as one chosen by hand.
    m_lastFollowed.clear();
    m_returnTo.clear();
    connect(&context.profile(), &ProfileStore::followProgramsChanged, this,
            &ProfileFollower::applySetting);
    // Whatever made a change of the front wait has ended: look again. A switch by hand is left
    // alone until the front changes.
    for (const auto signal :
         {&DeviceContext::deviceStatusChanged, &DeviceContext::profileSwitchRunningChanged,
          &DeviceContext::automaticSwitchesHeldChanged})
        connect(&context, signal, this, [this] {
            if (m_pending)
                scheduleCheck();
        });
    // applySetting starts a check itself when it creates a source, so only a source that was
    // already running needs the extra frontChanged below.
    const bool watched = watching();
    applySetting();
    // The new session's mouse gets the profile of the program in front once it is open.
    if (watched && watching())
        frontChanged();
}

void ProfileFollower::applySetting() {
    const bool on = m_context && m_context->profile().followPrograms();
    // A running source is left as it is. When the factory gave none, watching() stays false, so a
    // later call with the setting on asks the factory again.
    if (on == watching())
        return;
    m_settle.reset();
    m_pending = false;
    if (!on) {
        m_source.reset();
        qCInfo(lcProfiles) << "no longer following the program in front";
        return;
    }
    m_source = m_makeSource();
    if (!m_source)
        return;
    m_lastFollowed.clear();
    m_returnTo.clear();
    connect(m_source.get(), &ForegroundSource::programsChanged, this,
            &ProfileFollower::frontChanged);
    frontChanged();
}

void ProfileFollower::frontChanged() {
    m_pending = true;
    scheduleCheck();
}

void ProfileFollower::scheduleCheck() {
    if (!m_source || !m_context)
        return;
    // Each call replaces the timer, so the wait starts over: changes at 0 ms and 60 ms lead to one
    // check at about 160 ms.
    m_settle = m_context->hid().clock()->start(SettleMs, [this] {
        m_settle.reset();
        check();
    });
}

void ProfileFollower::check() {
    DeviceContext *context = m_context;
    if (!m_source || !context || !context->deviceStatus() || !context->connectedMouse() ||
        context->profileSwitchRunning() || context->automaticSwitchesHeld())
        return; // still pending
    // Cleared before the switch starts, so the signal that this very switch is running does not
    // ask for another check.
    m_pending = false;
    const nlohmann::ordered_json profiles = context->profile().profiles();
    const std::optional<int> active = activeProfileIndex(profiles);
    const QString activeName = active ? profileName(profiles[std::size_t(*active)]) : QString();
    // A profile this follower did not choose was chosen by hand (or was active before it
    // started): that one comes back when no named program is in front.
    if (activeName != m_lastFollowed)
        m_returnTo = activeName;
    // The order is the program in front, then the marked profile, then m_returnTo. Say "A" was
    // chosen by hand and "B" names the program: m_returnTo becomes "A" and m_lastFollowed "B".
    // When the program leaves, the active name equals m_lastFollowed, so m_returnTo is still "A"
    // and, with no marked profile, "A" is wanted.
    std::optional<int> wanted = profileNaming(profiles, m_source->programs());
    if (!wanted)
        wanted = returnProfile(profiles);
    if (!wanted)
        wanted = profileCalled(profiles, m_returnTo);
    if (!wanted || wanted == active)
        return;
    const QString name = profileName(profiles[std::size_t(*wanted)]);
    m_lastFollowed = name;
    context->work().start(switchTo(*wanted, name), lcProfiles(), "following the program in front");
}

QCoro::Task<void> ProfileFollower::switchTo(int index, QString name) {
    const QPointer<DeviceContext> context(m_context);
    qCInfo(lcProfiles).noquote() << "the program in front asks for profile" << index + 1;
    // After this wait only index and name are used, which the coroutine holds by value; neither
    // the context nor this object is touched again.
    const bool switched = co_await switchProfile(*context, index);
    if (switched)
        qCInfo(lcProfiles) << "the mouse has profile" << index + 1 << "for the program in front";
    else
        qCWarning(lcProfiles).noquote() << "could not switch to profile" << index + 1 << "(" << name
                                        << ") for the program in front";
}

} // namespace t3orb
