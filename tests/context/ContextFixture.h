#pragma once

#include "context/AppSession.h"
#include "context/ConnectionLifecycle.h"
#include "context/DeviceContext.h"
#include "context/Navigation.h"
#include "hid/HidSession.h"
#include "i18n/Translator.h"
#include "macros/MacroStore.h"
#include "profiles/ProfileRecord.h"
#include "profiles/ProfileStore.h"
#include "protocol/DeviceLayout.h"
#include "sim/SimBackend.h"
#include "sim/VirtualMouse.h"
#include "store/LocalStore.h"

#include "support/EventLoop.h"
#include "support/QtPrinters.h"
#include "support/SimMice.h"
#include "support/SimulatedTime.h"

#include <QTemporaryDir>

#include <nlohmann/json.hpp>

namespace t3orb::test {

// A program's worth of state around a device context: a local store in a temporary folder, the
// translator, the software HID layer and one session, with the location on the T3ORB. Everything
// runs on simulated time; the virtual mice are strict, and a test that sent one a malformed
// request fails.
struct ContextFixture {
    QTemporaryDir folder;
    LocalStore store{folder.filePath(QStringLiteral("store.sqlite"))};
    Translator translator{store};
    SimulatedTime time;
    sim::SimBackend backend{time.clock};
    std::unique_ptr<AppSession> session;
    QList<std::shared_ptr<sim::VirtualMouse>> mice;

    ContextFixture() { translator.applyLanguage(QStringLiteral("en_US")); }
    ContextFixture(const ContextFixture &) = delete;
    ContextFixture &operator=(const ContextFixture &) = delete;
    ~ContextFixture() {
        session.reset();
        for (const auto &mouse : std::as_const(mice))
            expectWellFormedRequests(*mouse);
    }

    std::shared_ptr<sim::VirtualMouse>
    plugMouse(sim::VirtualMouse::Link link = sim::VirtualMouse::Link::Cable) {
        auto mouse = std::make_shared<sim::VirtualMouse>(link);
        mouse->setStrict(true);
        mice.append(mouse);
        backend.plug(mouse);
        return mouse;
    }

    // A session that does not connect on its own (no product name in the location).
    DeviceContext &context() {
        if (!session)
            session = std::make_unique<AppSession>(backend, store, translator);
        return session->context();
    }

    // The location the home screen sets when the user opens the mouse, without the automatic
    // connect (tests call connectMouse themselves).
    void locateMouse(const QString &name = QStringLiteral("T3ORB")) {
        context();
        QSignalBlocker quiet(&session->navigation());
        session->navigation().push(Navigation::withProductName(QStringLiteral("/"), name));
    }

    bool connect(const QString &name = QStringLiteral("T3ORB")) {
        return run(context().connectMouse(ConnectionLifecycle::deviceFilters(), name));
    }
};

// The command bytes of the requests a software device received, in order.
inline QList<int> commandsReceived(const sim::SimDevice &device) {
    QList<int> commands;
    for (const QByteArray &data : device.receivedReports())
        commands.append(data.size() > 1 ? quint8(data[1]) : -1);
    return commands;
}

} // namespace t3orb::test
