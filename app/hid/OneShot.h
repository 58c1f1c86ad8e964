#pragma once

#include <QCoreApplication>
#include <QMetaObject>

#include <coroutine>
#include <memory>
#include <optional>
#include <utility>

namespace t3orb {

// A value that is set once and can be awaited by one coroutine. Copies share the same slot, so
// the setter (a report router, a timer) and the awaiting coroutine can each hold one.
// The awaiting coroutine is resumed from the event loop, never from inside set(): the setter is
// often in the middle of delivering a report and must finish before the waiter runs on.
template <typename T> class OneShot {
public:
    OneShot() : m_state(std::make_shared<State>()) {}

    // Returns false when a value was already set; the first value wins.
    bool set(T value) const {
        if (m_state->value)
            return false;
        m_state->value.emplace(std::move(value));
        if (auto waiter = std::exchange(m_state->waiter, {})) {
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [waiter] { waiter.resume(); }, Qt::QueuedConnection);
        }
        return true;
    }

    bool isSet() const { return m_state->value.has_value(); }

    bool await_ready() const noexcept { return m_state->value.has_value(); }
    void await_suspend(std::coroutine_handle<> waiter) const noexcept { m_state->waiter = waiter; }
    T await_resume() const { return *m_state->value; }

private:
    struct State {
        std::optional<T> value;
        std::coroutine_handle<> waiter;
    };
    std::shared_ptr<State> m_state;
};

} // namespace t3orb
