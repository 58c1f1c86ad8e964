/*
 * Base for tests that drive a firmware update against a simulated mouse. A test calls plug()
 * first, because boot() and requests() dereference the mouse it stores. The update interface keeps
 * the reports it receives, and requests() picks out those of one command. After each test that
 * plugged a mouse with an update interface, TearDown() also demands that the interface counted no
 * malformed request.
 */
#pragma once

#include "firmware/OtaDeviceLink.h"
#include "firmware/OtaUpdateEngine.h"
#include "sim/SimBackend.h"
#include "sim/UpdateInterface.h"
#include "sim/VirtualMouse.h"

#include "support/EventLoop.h"
#include "support/SimulatedTime.h"

#include <gtest/gtest.h>

#include <memory>

namespace t3orb::test {

// A wired virtual mouse with its update interface, on simulated time.
struct UpdateFixture : ::testing::Test {
    SimulatedTime time;
    // Declared after time because it is built from time.clock; members are destroyed in reverse,
    // so the clock outlives the backend.
    sim::SimBackend backend{time.clock};
    std::shared_ptr<sim::VirtualMouse> mouse;

    std::shared_ptr<sim::VirtualMouse>
    plug(sim::VirtualMouse::UpdatePort port = sim::VirtualMouse::UpdatePort::Update,
         sim::VirtualMouse::Link link = sim::VirtualMouse::Link::Cable) {
        mouse = std::make_shared<sim::VirtualMouse>(link, port);
        mouse->state().firmwareVersion = QStringLiteral("095");
        backend.plug(mouse);
        return mouse;
    }

    sim::UpdateInterface &boot() { return *mouse->updateInterface(); }

    // The requests the update interface received with this command (data byte 0).
    QList<QByteArray> requests(quint8 command) {
        QList<QByteArray> found;
        for (const QByteArray &data : boot().receivedReports()) {
            if (!data.isEmpty() && quint8(data[0]) == command)
                found.append(data);
        }
        return found;
    }

    // Least significant byte first: 34 12 gives 0x1234. The quint8 cast stops a byte such as 0xFF
    // from sign-extending over the higher ones. At most four bytes fit.
    static quint32 little(const QByteArray &data, int at, int bytes) {
        quint32 value = 0;
        for (int i = 0; i < bytes; ++i)
            value |= quint32(quint8(data[at + i])) << (8 * i);
        return value;
    }

    void TearDown() override {
        if (mouse && mouse->updateInterface()) {
            EXPECT_EQ(boot().malformedRequests(), 0) << "the update interface refused requests";
        }
    }
};

} // namespace t3orb::test
