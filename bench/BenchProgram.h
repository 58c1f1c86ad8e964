#pragma once

#include "context/AppSession.h"
#include "context/ConnectionLifecycle.h"
#include "context/DeviceContext.h"
#include "context/Navigation.h"
#include "i18n/Translator.h"
#include "sim/SimBackend.h"
#include "sim/VirtualMouse.h"
#include "store/LocalStore.h"

#include <QCoroTask>
#include <QSignalBlocker>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace t3orb::bench {

// What the program keeps around its sessions, in a data folder of its own, with one virtual
// mouse on its cable answering after `latencyMs`.
struct BenchProgram {
    explicit BenchProgram(int latencyMs) {
        translator.applyLanguage(QStringLiteral("en_US"));
        mouse->setLatencyMs(latencyMs);
        backend.plug(mouse);
    }

    // A session whose location names the mouse, without the automatic connect it would start.
    std::unique_ptr<AppSession> session() {
        auto made = std::make_unique<AppSession>(backend, store, translator);
        QSignalBlocker quiet(&made->navigation());
        made->navigation().replace(Navigation::withProductName(QStringLiteral("/"), "T3ORB"));
        return made;
    }

    // A session with the mouse connected, as the device screens have it; none (and the benchmark
    // skipped) when the mouse was not found.
    std::unique_ptr<AppSession> connectedSession(benchmark::State &state) {
        std::unique_ptr<AppSession> made = session();
        if (!QCoro::waitFor(
                made->context().connectMouse(ConnectionLifecycle::deviceFilters(), "T3ORB"))) {
            state.SkipWithError("the virtual mouse was not found");
            return nullptr;
        }
        return made;
    }

    QTemporaryDir folder;
    LocalStore store{folder.filePath(QStringLiteral("store.sqlite"))};
    Translator translator{store};
    sim::SimBackend backend;
    std::shared_ptr<sim::VirtualMouse> mouse = std::make_shared<sim::VirtualMouse>();
};

} // namespace t3orb::bench
