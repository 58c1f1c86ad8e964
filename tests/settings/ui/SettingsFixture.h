#pragma once

#include "context/ContextFixture.h"

#include "keys/ui/ButtonScreen.h"
#include "settings/ui/SettingsTabs.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace t3orb::test {

// The settings tabs as the root window shows them (main area of the smallest window), over a
// connected virtual mouse, on simulated time. Lighting and the other optional panels are on, so
// every control is there to be reached.
struct SettingsFixture : ContextFixture {
    std::shared_ptr<sim::VirtualMouse> mouse;
    std::unique_ptr<ui::SettingsTabs> tabs;

    explicit SettingsFixture(sim::VirtualMouse::Link link = sim::VirtualMouse::Link::Cable) {
        mouse = plugMouse(link);
        locateMouse();
        EXPECT_TRUE(connect());
        Features features;
        features.lightMode = features.sleep = features.wakeUp = features.moveLight = true;
        features.dpiCount = true;
        tabs = std::make_unique<ui::SettingsTabs>(context(), features);
        // As the root view does; the search delay runs on the simulated clock.
        tabs->setPage(QStringLiteral("mousekey"), new ui::ButtonScreen(context(), time.clock));
        tabs->resize(1256, 740);
        tabs->show();
        QApplication::setActiveWindow(tabs.get());
        EXPECT_TRUE(spinUntil([&] { return tabs->windowHandle()->isExposed(); }));
    }
    ~SettingsFixture() { tabs.reset(); }

    // Moves the keyboard focus with Tab until `target` has it; false when it never comes.
    static bool tabTo(QWidget *target, int limit = 60) {
        for (int i = 0; i < limit && QApplication::focusWidget() != target; ++i) {
            QWidget *from = QApplication::focusWidget();
            if (!from)
                return false;
            QTest::keyClick(from, Qt::Key_Tab);
        }
        return QApplication::focusWidget() == target;
    }

    // Configuration writes the virtual mouse received (command 0x0F).
    int configWrites() const {
        int writes = 0;
        for (const QByteArray &data : mouse->receivedReports())
            writes += data.size() > 1 && quint8(data[1]) == 0x0F;
        return writes;
    }
};

} // namespace t3orb::test
