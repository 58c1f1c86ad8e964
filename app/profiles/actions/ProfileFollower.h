#pragma once

#include "base/Clock.h"
#include "foreground/ForegroundSource.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

namespace t3orb {

class DeviceContext;

// Makes the profile that names the program in front the active one, through the same whole
// switch as a click on its row, and brings the one that was active before back when no named
// program is in front (the profile marked to come back, else the last one chosen by hand).
//
// It watches the platform only while the switch is on (ProfileStore::followPrograms): off, it
// holds no source and costs nothing. It never switches while the mouse is away, while another
// switch runs, or while a recording or a firmware update holds switches back; it looks again
// when that ends. A profile that is already active is never written again.
class ProfileFollower : public QObject {
    Q_OBJECT
public:
    using SourceFactory = std::function<std::unique_ptr<ForegroundSource>()>;

    // How long the front must rest on a program before the profile follows: a window that is
    // in front only for a moment on the way to another does not get the mouse written.
    static constexpr int SettleMs = 100;

    explicit ProfileFollower(SourceFactory makeSource = makeForegroundSource,
                             QObject *parent = nullptr);
    ~ProfileFollower() override;

    // Follows the programs for `context` from now on (the host's new session after a restart).
    void follow(DeviceContext &context);
    // Whether a source is watched now.
    bool watching() const { return m_source != nullptr; }

private:
    void applySetting();
    void frontChanged();
    void scheduleCheck();
    void check();
    QCoro::Task<void> switchTo(int index, QString name);

    SourceFactory m_makeSource;
    QPointer<DeviceContext> m_context;
    std::unique_ptr<ForegroundSource> m_source;
    ClockTimerPtr m_settle;
    // The name of the profile this follower last made active, and of the one to come back to.
    QString m_lastFollowed;
    QString m_returnTo;
    // A change of the front has not been acted on yet.
    bool m_pending = false;
};

} // namespace t3orb
