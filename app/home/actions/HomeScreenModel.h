#pragma once

#include "Features.h"
#include "base/Clock.h"
#include "base/WorkTracker.h"

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

namespace t3orb {

class AppSession;
class MouseProtocol;
class RootScreenModel;

// The home screen without its widgets: the granted mice as cards, the online checks, the
// background choice, granting another mouse, and opening one. It lives exactly as long as the
// home screen is shown: made, it starts the listing and the monitoring; destroyed, it removes
// every handler and watcher and stops its timers, and a listing still running ends without
// touching it.
class HomeScreenModel : public QObject {
    Q_OBJECT
public:
    struct Card {
        QString address;
        QString productName; // the display name
        QString deviceId;
        QString productImg; // the picture's location, or empty
        QString connectMode;
        bool online = false;
    };

    static constexpr int OnlineRaceMs = 1500;
    static constexpr int OnlinePollMs = 3000;
    static constexpr int RemovalReloadMs = 300;

    // The picture of a mouse by its id; the colour is accepted and ignored.
    static QString devicePicture(const QString &deviceId, const QString &colour);

    HomeScreenModel(AppSession &session, RootScreenModel &root, Features features,
                    QObject *parent = nullptr);
    ~HomeScreenModel() override;

    bool busy() const { return m_busy > 0; }
    const QList<Card> &devices() const { return m_devices; }
    // The cards shown: those with a picture, and with the online checks on, those online.
    QList<Card> visibleCards() const;
    // "Loading" while busy, otherwise how many cards show.
    QString countLine() const;

    QString background() const { return m_background; }
    void chooseBackground(const QString &name);

    // --- what the user does ---
    // "Add New Device": the platform's chooser; a pick lists the mice again.
    QCoro::Task<void> grantDevice();
    void openCard(const Card &card);
    // Lists the granted mice again (the refresh count's increase).
    QCoro::Task<void> refresh();

signals:
    void changed();

private:
    struct Watched {
        std::shared_ptr<MouseProtocol> mouse;
        quint64 listener = 0;
    };

    QCoro::Task<std::optional<Card>> readCard(QString address, QString productName);
    void watch(const QString &address, const std::shared_ptr<MouseProtocol> &mouse, bool online);
    void dropWatched(const QString &address);
    void restartPoll();
    // One round of online checks through the session's tracker; each round starts the next.
    void startPoll();
    QCoro::Task<void> poll();
    void setBusy(bool busy);
    void reloadSoon(int milliseconds);

    AppSession &m_session;
    RootScreenModel &m_root;
    Features m_features;
    std::shared_ptr<Clock> m_clock;
    QList<Card> m_devices;
    int m_busy = 0;
    QString m_background;
    QHash<QString, Watched> m_watched;
    ClockTimerPtr m_pollTimer;
    ClockTimerPtr m_reloadTimer;
    qsizetype m_polledLength = 0;
    quint64 m_connectTicket = 0;
    quint64 m_removeTicket = 0;
    QList<QMetaObject::Connection> m_backendConnections;
};

// The first answer of `getDeviceOnline` within `milliseconds`; nothing on an error, a non-number
// or the time running out. The question itself runs to its end through `work`.
QCoro::Task<std::optional<int>> onlineRace(std::shared_ptr<MouseProtocol> mouse,
                                           std::shared_ptr<Clock> clock, int milliseconds,
                                           WorkTracker work);

} // namespace t3orb
