#pragma once

#include "context/AppSession.h"
#include "context/DeviceContext.h"
#include "home/ui/DeviceCard.h"
#include "home/ui/HomeScreen.h"
#include "host/RootView.h"
#include "i18n/Translator.h"
#include "settings/ui/SettingsTabs.h"
#include "sim/SimBackend.h"
#include "sim/VirtualMouse.h"
#include "store/LocalStore.h"
#include "support/EventLoop.h"
#include "support/SimulatedTime.h"

#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace t3orb::test {

// The window's content over a program's worth of state, with a virtual mouse on its cable.
struct RootWindow {
    explicit RootWindow(Features features = {},
                        sim::VirtualMouse::Link link = sim::VirtualMouse::Link::Cable)
        : mouse(std::make_shared<sim::VirtualMouse>(link)) {
        translator.applyLanguage(QStringLiteral("en_US"));
        mouse->setStrict(true);
        backend.plug(mouse);
        sessions = std::make_unique<AppSessionHost>(backend, store, translator);
        root = std::make_unique<host::RootView>(*sessions, std::move(features));
        root->resize(1530, 865);
        root->show();
    }
    ~RootWindow() {
        root.reset();
        sessions.reset();
        // Reads that the ended session cut short resume from the event loop; let them end.
        spin(100);
        EXPECT_EQ(mouse->malformedFrames(), 0);
    }

    DeviceContext &context() { return sessions->session().context(); }

    ui::DeviceCard *firstCard() {
        spinUntil([&] { return root->homeScreen() && !root->homeScreen()->cards().isEmpty(); });
        return root->homeScreen() && !root->homeScreen()->cards().isEmpty()
                   ? root->homeScreen()->cards().first()
                   : nullptr;
    }

    // Clicks the mouse's card and waits for the device screens with the mouse's settings.
    bool openMouse() {
        ui::DeviceCard *card = firstCard();
        if (!card)
            return false;
        QTest::mouseClick(card, Qt::LeftButton);
        return spinUntil(
            [&] { return root->settingsTabs() && context().mouseConfigInfo().has_value(); });
    }

    QTemporaryDir folder;
    LocalStore store{folder.filePath(QStringLiteral("store.sqlite"))};
    Translator translator{store};
    SimulatedTime time;
    sim::SimBackend backend{time.clock};
    std::shared_ptr<sim::VirtualMouse> mouse;
    std::unique_ptr<AppSessionHost> sessions;
    std::unique_ptr<host::RootView> root;
};

} // namespace t3orb::test
