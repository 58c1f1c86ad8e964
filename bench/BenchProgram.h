#pragma once

#include "context/AppSession.h"
#include "context/Navigation.h"
#include "i18n/Translator.h"
#include "sim/SimBackend.h"
#include "sim/VirtualMouse.h"
#include "store/LocalStore.h"

#include <QSignalBlocker>
#include <QTemporaryDir>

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

    QTemporaryDir folder;
    LocalStore store{folder.filePath(QStringLiteral("store.sqlite"))};
    Translator translator{store};
    sim::SimBackend backend;
    std::shared_ptr<sim::VirtualMouse> mouse = std::make_shared<sim::VirtualMouse>();
};

} // namespace t3orb::bench
