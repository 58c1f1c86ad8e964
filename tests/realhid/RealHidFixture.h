#pragma once

#include "context/AppSession.h"
#include "context/ConnectionLifecycle.h"
#include "context/DeviceContext.h"
#include "context/Navigation.h"
#include "hid/HidapiBackend.h"
#include "i18n/Translator.h"
#include "sim/SimBackend.h"
#include "sim/VirtualMouse.h"
#include "sim/hidraw/FakeHidraw.h"
#include "store/LocalStore.h"

#include <QCoroTask>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <exception>
#include <functional>
#include <optional>

namespace t3orb::test {

// Skips the running test when fake hidraw devices cannot be made here (not root, no
// /dev/fuse, no private mount namespace), with the reason.
#define SKIP_WITHOUT_FAKE_HIDRAW()                                                                 \
    do {                                                                                           \
        if (const auto reason = sim::hidraw::privateNamespaceUnavailable())                        \
            GTEST_SKIP() << "no fake hidraw devices: " << reason->toStdString();                   \
    } while (false)

// Works the event loop until the condition holds or `limitMs` of real time passed.
bool waitUntil(const std::function<bool()> &condition, int limitMs = 5000);

// Runs a coroutine to its end on the event loop, or fails the test after `limitMs` of real
// time (the coroutine is then left behind, and the test ends with that failure).
template <typename T> std::optional<T> runWithin(QCoro::Task<T> task, int limitMs = 10000) {
    std::optional<T> value;
    std::exception_ptr error;
    bool done = false;
    [](QCoro::Task<T> task, std::optional<T> &value, std::exception_ptr &error,
       bool &done) -> QCoro::Task<void> {
        try {
            value = co_await std::move(task);
        } catch (...) {
            error = std::current_exception();
        }
        done = true;
    }(std::move(task), value, error, done);
    if (!waitUntil([&] { return done; }, limitMs)) {
        ADD_FAILURE() << "the operation did not end within " << limitMs << " ms";
        return std::nullopt;
    }
    if (error)
        std::rethrow_exception(error);
    return value;
}

bool runWithin(QCoro::Task<void> task, int limitMs = 10000);

// The program's state around one session, as main() makes it: store, translator, session,
// over a given HID backend, in English.
struct Program {
    QTemporaryDir folder;
    LocalStore store{folder.filePath(QStringLiteral("store.sqlite"))};
    Translator translator{store};
    std::unique_ptr<AppSession> session;

    explicit Program(HidBackend &backend) {
        translator.applyLanguage(QStringLiteral("en_US"));
        session = std::make_unique<AppSession>(backend, store, translator);
    }
    DeviceContext &context() { return session->context(); }
    // The connect of the root screen, with its filters, after the home screen chose the mouse.
    bool connect() {
        return runWithin(context().connectMouse(ConnectionLifecycle::deviceFilters(),
                                                QStringLiteral("T3ORB")))
            .value_or(false);
    }
};

// Virtual mice as hidraw nodes and the program's hidapi backend over them.
struct RealPath {
    sim::hidraw::FakeHidraw nodes;
    QList<std::shared_ptr<sim::VirtualMouse>> mice;

    ~RealPath();

    std::shared_ptr<sim::VirtualMouse>
    plugMouse(sim::VirtualMouse::Link link = sim::VirtualMouse::Link::Cable, int mode = 0600);
};

} // namespace t3orb::test
