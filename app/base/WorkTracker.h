#pragma once

#include <QCoroTask>
#include <QLoggingCategory>

#include <memory>
#include <utility>

namespace t3orb {

// The one owner of work that is started and not awaited: a write a screen does not wait for, a
// listing that reports through the model, the command queue's pump. Whoever starts such work
// hands it here instead of dropping its task, so a failure is logged (in the starter's category,
// as "<what> failed: <reason>") and never lost, and whoever must know that everything has ended
// (the command line, before it exits) can await settled().
//
// Copies are handles to the same tracker: the session holds one, and what may outlive the session
// (a transport inside a write that is still running) holds another. Work keeps the shared count
// alive by itself, so a session may go away while its work runs: the work finishes later and
// touches nothing of the session.
class WorkTracker {
public:
    WorkTracker();

    // Runs `work` to its end without anyone awaiting it. `what` names it in the log line of a
    // failure; it must outlive the work (a string literal).
    void start(QCoro::Task<void> work, const QLoggingCategory &category, const char *what);
    // The same for work with a result nobody needs.
    template <typename T>
    void start(QCoro::Task<T> work, const QLoggingCategory &category, const char *what) {
        start(withoutResult(std::move(work)), category, what);
    }

    // How much work has started and not yet ended.
    int pending() const;
    // Ends once no work is pending, including work started while it waits (at once when none is).
    QCoro::Task<void> settled() const;

private:
    struct State;

    template <typename T> static QCoro::Task<void> withoutResult(QCoro::Task<T> work) {
        co_await std::move(work);
    }

    std::shared_ptr<State> m_state;
};

} // namespace t3orb
