/*
 * Checks the home screen's model against simulated mice: which of them get a card, how online
 * reports and the stored background take effect, and what a failing chooser, an arrival or an
 * early end of the model leaves behind. The fixture supplies backend, clock, store and session;
 * Home puts the root and home models over that session and waits for the first listing. What that
 * listing finds depends on what was plugged in or stored before Home is built, so the order of the
 * setup matters.
 */
#include "context/ContextFixture.h"

#include "backgrounds/HomeBackgrounds.h"
#include "context/actions/RootScreenModel.h"
#include "home/actions/HomeScreenModel.h"

#include <gtest/gtest.h>

using namespace t3orb;
using namespace t3orb::test;

namespace {

// The home screen as it is shown: a session, its root screen and the home model over them.
AppSession &sessionOf(ContextFixture &f) {
    // Called for its effect, so that the session is there when the pointer is dereferenced.
    f.context();
    return *f.session;
}

// root is declared before model, so the home model, which is built over it, is destroyed first.
struct Home {
    explicit Home(ContextFixture &f, Features features = {})
        : root(sessionOf(f).context(), sessionOf(f).navigation(), features) {
        model = std::make_unique<HomeScreenModel>(*f.session, root, features);
        // The listing starts with the model and goes on in the event loop; after this wait a test
        // can read the cards directly.
        spinUntil([&] { return !model->busy(); });
    }
    RootScreenModel root;
    std::unique_ptr<HomeScreenModel> model;
};

QStringList names(const QList<HomeScreenModel::Card> &cards) {
    QStringList result;
    for (const auto &card : cards)
        result << card.productName + QLatin1Char('|') + card.productImg;
    return result;
}

TEST(HomeScreenModel, ListsEachGrantedMouseAsACardAndNeverAsksTheChooserOnItsOwn) {
    ContextFixture f;
    int chooserCalls = 0;
    f.backend.setChooser([&](HidDeviceList, QList<HidFilter>) -> QCoro::Task<HidDeviceList> {
        ++chooserCalls;
        co_return HidDeviceList{};
    });
    {
        Home empty(f);
        EXPECT_TRUE(empty.model->visibleCards().isEmpty());
        EXPECT_EQ(empty.model->countLine(), QStringLiteral("0 device(s) found"));
        EXPECT_EQ(chooserCalls, 0) << "listing is no user action";
    }
    f.plugMouse();
    Home home(f);
    EXPECT_EQ(names(home.model->visibleCards()),
              QStringList{QStringLiteral("T3ORB|/products/mouse.png")});
    EXPECT_EQ(home.model->countLine(), QStringLiteral("1 device(s) found"));
    EXPECT_EQ(home.model->devices().first().connectMode, WiredMode);
    EXPECT_TRUE(home.model->devices().first().online);
    EXPECT_EQ(chooserCalls, 0);
}

TEST(HomeScreenModel, AMouseWithAnotherIdGetsNoCardAndIsNotCounted) {
    ContextFixture f;
    // Must be set before Home is built, as the listing asks the mouse for its id.
    f.plugMouse()->state().deviceId = QStringLiteral("19990101000000");
    f.plugMouse();
    Features ownIds;
    ownIds.fixedDeviceId.clear(); // each mouse is known by the id it reports
    Home home(f, ownIds);
    // Both mice stay in devices(), but the one with the other id gets no card, and the count line
    // follows the cards: two devices, "1 device(s) found".
    EXPECT_EQ(home.model->devices().size(), 2);
    EXPECT_EQ(home.model->visibleCards().size(), 1);
    EXPECT_EQ(home.model->countLine(), QStringLiteral("1 device(s) found"));
}

TEST(HomeScreenModel, AnAsleepReceiverMouseFollowsItsOnlineReportsOnlyWithTheOnlineChecks) {
    ContextFixture f;
    auto mouse = f.plugMouse(sim::VirtualMouse::Link::Receiver);
    mouse->state().online = false;
    {
        Home plain(f);
        EXPECT_EQ(plain.model->visibleCards().size(), 1) << "without the checks it still shows";
        EXPECT_FALSE(plain.model->devices().first().online);
    }
    Features online;
    online.onlineStatus2_4G = true;
    Home home(f, online);
    // The same mouse in the same state as above; only the feature flag differs, and now being
    // offline hides the card.
    EXPECT_TRUE(home.model->visibleCards().isEmpty());

    // Changing the state tells the model nothing by itself. sendOnline() sends the report that
    // makes the card come and go, with no new listing asked for.
    mouse->state().online = true;
    mouse->sendOnline();
    ASSERT_TRUE(spinUntil([&] { return home.model->visibleCards().size() == 1; }));
    mouse->state().online = false;
    mouse->sendOnline();
    ASSERT_TRUE(spinUntil([&] { return home.model->visibleCards().isEmpty(); }));
}

TEST(HomeScreenModel, AnUnansweredOnlineQueryCountsAsOfflineAfterTheRace) {
    ContextFixture f;
    auto mouse = f.plugMouse(sim::VirtualMouse::Link::Receiver);
    // Far longer than the race, so that the answer cannot come first.
    mouse->setLatencyMs(5000);
    const qint64 start = f.time.clock->now();
    // Held only because the context has to be asked for before f.session is used below. The clock
    // was read earlier, so the exact comparison at the end also requires that this step takes no
    // simulated time.
    DeviceContext &c = f.context();
    auto protocol = std::make_shared<MouseProtocol>(CommandTransport(
        f.session->hid(), f.session->hid().discovery().grantedDevices()[0].address));
    EXPECT_EQ(
        run(onlineRace(protocol, f.time.clock, HomeScreenModel::OnlineRaceMs, f.session->work())),
        std::nullopt);
    EXPECT_EQ(f.time.clock->now() - start, HomeScreenModel::OnlineRaceMs);
    Q_UNUSED(c);
}

TEST(HomeScreenModel, TheChosenBackgroundIsRememberedAndAStrangeOneIsIgnoredButKept) {
    ContextFixture f;
    {
        Home home(f);
        EXPECT_EQ(home.model->background(), QStringLiteral("starry"));
        home.model->chooseBackground(QStringLiteral("snow"));
    }
    EXPECT_EQ(f.store.value(home::StoredBackgroundKey), QStringLiteral("snow"));
    {
        Home again(f);
        EXPECT_EQ(again.model->background(), QStringLiteral("snow"));
    }
    // A name that no background bears: the model shows the default instead but must not write that
    // default back, or the stored choice would be lost.
    f.store.setValue(home::StoredBackgroundKey, QStringLiteral("lava"));
    Home strange(f);
    EXPECT_EQ(strange.model->background(), QStringLiteral("starry"));
    EXPECT_EQ(f.store.value(home::StoredBackgroundKey), QStringLiteral("lava"));
    EXPECT_EQ(home::backgroundNamed(QStringLiteral("lava")).cardFill, QStringLiteral("#000"));
}

TEST(HomeScreenModel, AddingADeviceGrantsThePickAndListsAgainAndAFailingChooserIsOnlyLogged) {
    ContextFixture f;
    auto mouse = f.plugMouse();
    // plugMouse() grants the mouse, so it is taken out and plugged in again without the grant;
    // otherwise the first listing would already show it.
    f.backend.unplug(mouse.get());
    f.backend.plug(mouse, /*granted=*/false);
    f.context();
    Home home(f);
    ASSERT_TRUE(home.model->visibleCards().isEmpty());

    f.backend.setChooser(
        [](HidDeviceList candidates, QList<HidFilter>) -> QCoro::Task<HidDeviceList> {
            co_return candidates;
        });
    run(home.model->grantDevice());
    EXPECT_FALSE(home.model->busy());
    EXPECT_EQ(home.model->visibleCards().size(), 1);

    // Not a HidError on purpose: grantDevice() has to catch other exceptions too. Nothing may
    // escape run(), busy() has to fall again, and the card from the first pick has to stay.
    f.backend.setChooser([](HidDeviceList, QList<HidFilter>) -> QCoro::Task<HidDeviceList> {
        throw std::runtime_error("no chooser here");
        co_return HidDeviceList{};
    });
    run(home.model->grantDevice());
    EXPECT_FALSE(home.model->busy());
    EXPECT_EQ(home.model->visibleCards().size(), 1);
}

TEST(HomeScreenModel, ACardOpensTheMouse) {
    ContextFixture f;
    f.plugMouse();
    Home home(f);
    home.model->openCard(home.model->visibleCards().first());
    // Opening a card goes through the navigation, with the product name as the query; the context
    // then names that mouse and starts on its "home" tab.
    EXPECT_EQ(f.session->navigation().location(), QStringLiteral("/?productName=T3ORB"));
    EXPECT_EQ(f.context().deviceName(), QStringLiteral("T3ORB"));
    EXPECT_EQ(f.context().currentTab(), QStringLiteral("home"));
}

TEST(HomeScreenModel, AnArrivalRestartsTheScreensOnlyWhileTheHomeScreenShows) {
    ContextFixture f;
    f.context();
    int restarts = 0;
    QObject::connect(f.session.get(), &AppSession::restartRequested, [&] { ++restarts; });
    f.plugMouse();
    // That nothing happens cannot be waited for, so the loop turns for a fixed while to give an
    // unwanted restart its chance.
    spin(10);
    EXPECT_EQ(restarts, 0) << "the device screens leave arrivals alone";

    Home home(f);
    f.plugMouse();
    ASSERT_TRUE(spinUntil([&] { return restarts > 0; }));
}

TEST(HomeScreenModel, GoingAwayInTheMiddleOfAListingLeavesNothingBehind) {
    ContextFixture f;
    auto mouse = f.plugMouse(sim::VirtualMouse::Link::Receiver);
    mouse->setLatencyMs(400);
    Features online;
    online.onlineStatus2_4G = true;
    // Built by hand because Home would wait for the listing to end, and this test needs it
    // unfinished. 50 ms into a latency of 400, the answer is still outstanding.
    RootScreenModel root(sessionOf(f).context(), sessionOf(f).navigation(), online);
    auto model = std::make_unique<HomeScreenModel>(*f.session, root, online);
    spin(50);
    EXPECT_TRUE(model->busy());
    model.reset();
    WorkTracker &work = f.session->work();
    // The work is counted by the session and not by the model, so it can still be followed once
    // the model is gone.
    EXPECT_GT(work.pending(), 0) << "the listing still runs";
    // The reads and races end against a model that is gone, and record nothing for it.
    ASSERT_TRUE(spinUntil([&] { return work.pending() == 0; }));
    EXPECT_TRUE(f.context().deviceOnlineMap().isEmpty());
}

} // namespace
