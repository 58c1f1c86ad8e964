/*
 * Waiting helpers and the virtual-mouse setup shared by these tests. Waiting keeps the event loop
 * turning, so signals and coroutines make progress while a test blocks.
 */
#include "RealHidFixture.h"

#include "support/SimMice.h"

#include <QDeadlineTimer>

namespace t3orb::test {

// The condition is tested before the deadline, so one that already holds succeeds even with a
// limit of 0.
bool waitUntil(const std::function<bool()> &condition, int limitMs) {
    QDeadlineTimer deadline(limitMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QEventLoop loop;
        QTimer::singleShot(5, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

// The task is passed as a parameter, not captured, so it lives in the coroutine's frame even if
// the wait gives up first.
bool runWithin(QCoro::Task<void> task, int limitMs) {
    return runWithin(
               [](QCoro::Task<void> task) -> QCoro::Task<bool> {
                   co_await std::move(task);
                   co_return true;
               }(std::move(task)),
               limitMs)
        .has_value();
}

RealPath::~RealPath() {
    for (const auto &mouse : std::as_const(mice))
        expectWellFormedRequests(*mouse);
}

std::shared_ptr<sim::VirtualMouse> RealPath::plugMouse(sim::VirtualMouse::Link link, int mode) {
    auto mouse = std::make_shared<sim::VirtualMouse>(link);
    // Set before plugging, so that strictness covers the very first request.
    mouse->setStrict(true);
    mice.append(mouse);
    nodes.plug(mouse, mode);
    return mouse;
}

} // namespace t3orb::test
