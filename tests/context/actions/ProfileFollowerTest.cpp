#include "context/ContextFixture.h"

#include "profiles/actions/ProfileFollower.h"
#include "profiles/actions/SwitchProfile.h"

#include <gtest/gtest.h>

using namespace t3orb;
using namespace t3orb::test;

namespace {

// The front as a test sets it.
class FakeFront final : public ForegroundSource {
public:
    Kind kind() const override { return Kind::FrontWindow; }
    QStringList programs() const override { return m_programs; }
    void bringToFront(const QString &program) {
        m_programs = program.isEmpty() ? QStringList() : QStringList{program};
        emit programsChanged();
    }

private:
    QStringList m_programs;
};

// A mouse with three profiles: the onboard one (active), "Work", and "Game", which names
// game.exe. The follower watches a fake front that only the test moves.
struct FollowFixture : ContextFixture {
    std::shared_ptr<sim::VirtualMouse> mouse = plugMouse();
    QPointer<FakeFront> front;
    int sourcesMade = 0;
    ProfileFollower follower{[this] {
        ++sourcesMade;
        auto source = std::make_unique<FakeFront>();
        front = source.get();
        return source;
    }};

    FollowFixture() {
        locateMouse();
        EXPECT_TRUE(connect());
        ProfileStore &store = context().profile();
        store.createProfile(QStringLiteral("Work"), 0);
        store.createProfile(QStringLiteral("Game"), 0);
        EXPECT_TRUE(store.setProfilePrograms(2, {QStringLiteral("game.exe")}));
        follower.follow(context());
        EXPECT_TRUE(store.setFollowPrograms(true));
        spin(ProfileFollower::SettleMs * 2);
        mouse->clearFrames();
    }

    std::optional<int> active() { return activeProfileIndex(context().profile().profiles()); }
    // How many times the mouse was given a profile (each switch writes its buttons once).
    int profilesWritten() const { return int(commandsReceived(*mouse).count(0x09)); }
    void focus(const QString &program) {
        front->bringToFront(program);
        spin(ProfileFollower::SettleMs * 2);
    }
};

} // namespace

TEST(ProfileFollower, TheProgramInFrontTakesItsProfileAndTheOneBeforeComesBack) {
    FollowFixture f;
    f.focus(QStringLiteral("explorer.exe"));
    EXPECT_EQ(f.active(), 0) << "a program no profile names changes nothing";
    EXPECT_EQ(f.profilesWritten(), 0);

    f.focus(QStringLiteral("C:\\Games\\GAME.EXE")); // a path, in other letter case
    EXPECT_EQ(f.active(), 2);
    EXPECT_EQ(f.context().profileIndex(), 2) << "every screen follows";
    EXPECT_EQ(f.profilesWritten(), 1);

    f.focus(QStringLiteral("game.exe"));
    EXPECT_EQ(f.profilesWritten(), 1) << "the same profile is never written twice";

    f.focus(QStringLiteral("explorer.exe"));
    EXPECT_EQ(f.active(), 0) << "the profile active before comes back";
    EXPECT_EQ(f.profilesWritten(), 2);

    // A profile marked to come back wins over the last one chosen by hand.
    ASSERT_TRUE(f.context().profile().setReturnProfile(1));
    f.focus(QStringLiteral("game.exe"));
    f.focus(QString());
    EXPECT_EQ(f.active(), 1);
    EXPECT_EQ(f.profilesWritten(), 4);
}

TEST(ProfileFollower, AProfileChosenByHandStaysUntilTheFrontChangesAndThenComesBack) {
    FollowFixture f;
    f.focus(QStringLiteral("game.exe"));
    ASSERT_EQ(f.active(), 2);
    EXPECT_TRUE(run(switchProfile(f.context(), 1)));
    spin(ProfileFollower::SettleMs * 3);
    EXPECT_EQ(f.active(), 1) << "the follower does not fight a choice made by hand";

    f.focus(QStringLiteral("notepad.exe"));
    EXPECT_EQ(f.active(), 1) << "the hand's choice is the one to come back to";
    f.focus(QStringLiteral("game.exe"));
    f.focus(QStringLiteral("notepad.exe"));
    EXPECT_EQ(f.active(), 1);
}

TEST(ProfileFollower, WaitsForARecordingAnUpdateOrAWriteInProgress) {
    FollowFixture f;
    {
        // A recording (or an update) holds switches back; the front is followed when it ends.
        const std::shared_ptr<void> recording = f.context().holdAutomaticSwitches();
        f.focus(QStringLiteral("game.exe"));
        EXPECT_EQ(f.active(), 0);
        EXPECT_EQ(f.profilesWritten(), 0);
    }
    spin(ProfileFollower::SettleMs * 2);
    EXPECT_EQ(f.active(), 2);
    EXPECT_EQ(f.profilesWritten(), 1);

    // The front changes while a switch by hand is still writing the mouse: the follower waits
    // for it to end, then writes its own profile once.
    f.focus(QStringLiteral("explorer.exe"));
    ASSERT_EQ(f.active(), 0);
    QCoro::Task<bool> byHand = switchProfile(f.context(), 1);
    EXPECT_TRUE(f.context().profileSwitchRunning());
    f.front->bringToFront(QStringLiteral("game.exe"));
    EXPECT_TRUE(run(std::move(byHand)));
    spin(ProfileFollower::SettleMs * 3);
    EXPECT_EQ(f.active(), 2);
    EXPECT_EQ(f.profilesWritten(), 4) << "game, back, work by hand, game";
}

TEST(ProfileFollower, AnUnpluggedMouseOrADeletedProfileSwitchesNothing) {
    FollowFixture f;
    f.backend.unplug(f.mouse.get());
    ASSERT_TRUE(spinUntil([&] { return !f.context().deviceStatus(); }));
    f.focus(QStringLiteral("game.exe"));
    EXPECT_EQ(f.active(), 0) << "nothing to write while the mouse is away";

    f.focus(QString());
    f.context().profile().delProfile(2);
    f.backend.plug(f.mouse);
    ASSERT_TRUE(f.connect());
    f.focus(QStringLiteral("game.exe"));
    EXPECT_EQ(f.active(), 0) << "the programs went with their profile";
}

TEST(ProfileFollower, OffItWatchesNothing) {
    FollowFixture f;
    EXPECT_EQ(f.sourcesMade, 1);
    ASSERT_TRUE(f.context().profile().setFollowPrograms(false));
    EXPECT_FALSE(f.follower.watching());
    EXPECT_TRUE(f.front.isNull()) << "the source is gone";
    EXPECT_FALSE(f.context().profile().followPrograms());

    // A store that cannot write keeps the switch as it was, and says so.
    f.store.failNextWrites(1);
    EXPECT_FALSE(f.context().profile().setFollowPrograms(true));
    EXPECT_FALSE(f.follower.watching());
    EXPECT_EQ(f.sourcesMade, 1);
}
