/*
 * Walks the root screen from the home page to the device page and back, with a virtual mouse
 * behind a real session. The model takes its page from the context and navigation it is built on,
 * so the checks look at those as well as at the model. The second test shows that a build feature
 * can keep the offline overlay hidden even though the context asks for it.
 */
#include "context/ContextFixture.h"

#include "context/actions/RootScreenModel.h"

#include <gtest/gtest.h>

using namespace t3orb;
using namespace t3orb::test;

namespace {

TEST(RootScreenModel, ACardOpensTheMouseAndTheBackArrowReturnsHomeWithoutARestart) {
    ContextFixture f;
    auto mouse = f.plugMouse();
    DeviceContext &c = f.context();
    AppSession *const session = f.session.get();
    RootScreenModel root(c, session->navigation(), Features{});
    EXPECT_EQ(root.page(), RootScreenModel::Page::Home);

    root.openMouse(QStringLiteral("T3ORB"));
    EXPECT_EQ(session->navigation().location(),
              Navigation::withProductName(QStringLiteral("/"), QStringLiteral("T3ORB")));
    EXPECT_FALSE(session->navigation().back()) << "opening must not add a history entry";
    EXPECT_EQ(c.currentTab(), QStringLiteral("home"));
    // Connecting goes on in the event loop. Waiting for it to finish as well keeps backToHome from
    // landing in the middle of it.
    ASSERT_TRUE(spinUntil([&] {
        return root.page() == RootScreenModel::Page::Device &&
               !session->lifecycle().connectRunning();
    }));
    EXPECT_TRUE(mouse->opened());

    root.backToHome();
    EXPECT_EQ(root.page(), RootScreenModel::Page::Home);
    EXPECT_FALSE(c.deviceStatus());
    EXPECT_TRUE(c.deviceName().isEmpty());
    EXPECT_EQ(session->navigation().location(), QStringLiteral("/"));
    // A restart or a reconnect would only come later, from the event loop, so it gets time to show
    // itself.
    spin(100);
    EXPECT_EQ(f.session.get(), session) << "going home is no restart";
    EXPECT_EQ(root.page(), RootScreenModel::Page::Home) << "and no reconnect";
}

TEST(RootScreenModel, TheOfflineOverlayNeedsItsBuildSetting) {
    ContextFixture f;
    f.context().setShowOfflineOverlay(true);
    EXPECT_FALSE(
        RootScreenModel(f.context(), f.session->navigation(), Features{}).offlineOverlayShown());
    Features online;
    online.onlineStatus2_4G = true;
    EXPECT_TRUE(
        RootScreenModel(f.context(), f.session->navigation(), online).offlineOverlayShown());
}

} // namespace
