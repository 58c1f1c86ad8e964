// The command line over a slow virtual mouse, in this process: a change whose write the command
// starts and does not await must still reach the mouse before the command ends, and the command
// ends as soon as its writes are answered.

#include "cli/CliRun.h"
#include "context/DeviceContext.h"
#include "sim/SimBackend.h"
#include "sim/SimClock.h"
#include "sim/VirtualMouse.h"

#include <QAbstractEventDispatcher>
#include <QTemporaryDir>
#include <QTextStream>

#include <gtest/gtest.h>

namespace {

// Data offset 51 of the settings write: the debounce time in ms.
constexpr int DebounceOffset = 51 - 8;

TEST(CliWrites, AWriteStartedAfterASlowReadReachesTheMouseBeforeTheCommandEnds) {
    // The performance settings read the mouse's record first and write after its answer: with
    // the answer this late, the write starts long after the command itself has returned.
    QTemporaryDir folder;
    auto mouse = std::make_shared<t3orb::sim::VirtualMouse>();
    mouse->setLatencyMs(150);
    ASSERT_NE(mouse->state().config.at(DebounceOffset), 12);
    QString out, err;
    QTextStream outStream(&out);
    QTextStream errStream(&err);
    const int code = t3orb::cli::runCli(
        {QStringLiteral("set"), QStringLiteral("debounce"), QStringLiteral("12")}, outStream,
        errStream,
        {.makeBackend =
             [mouse] {
                 auto backend = std::make_unique<t3orb::sim::SimBackend>();
                 backend->plug(mouse);
                 return backend;
             },
         .storePath = folder.filePath(QStringLiteral("local-store.sqlite")),
         .storeOptions = {}});
    EXPECT_EQ(code, 0) << err.toStdString();
    EXPECT_EQ(mouse->state().config.at(DebounceOffset), 12);
}

// Moves a simulated clock to its next timer whenever the program's event loop is about to wait:
// every wait on the session's clock (the mouse's answers, the connect pause, the read limits)
// then takes no real time and ends exactly on time, and the clock says how long the program
// waited for what.
class IdleClockDriver {
public:
    explicit IdleClockDriver(const std::shared_ptr<t3orb::sim::SimClock> &clock)
        : m_connection(QObject::connect(QAbstractEventDispatcher::instance(),
                                        &QAbstractEventDispatcher::aboutToBlock, [clock] {
                                            // A timer that posts nothing would leave the loop
                                            // asleep with more timers due: it goes round again.
                                            if (clock->fireNext())
                                                QAbstractEventDispatcher::instance()->wakeUp();
                                        })) {}
    ~IdleClockDriver() { QObject::disconnect(m_connection); }
    IdleClockDriver(const IdleClockDriver &) = delete;
    IdleClockDriver &operator=(const IdleClockDriver &) = delete;

private:
    QMetaObject::Connection m_connection;
};

TEST(CliWrites, AChangeEndsAsSoonAsItsWritesAreAnswered) {
    constexpr int LatencyMs = 400; // every answer, under the read limit
    constexpr int ConnectExchanges = 5;
    QTemporaryDir folder;
    const auto clock = std::make_shared<t3orb::sim::SimClock>();
    const IdleClockDriver driver(clock);
    auto mouse = std::make_shared<t3orb::sim::VirtualMouse>();
    mouse->setLatencyMs(LatencyMs);
    auto run = [&](const QStringList &words) {
        QString out, err;
        QTextStream outStream(&out);
        QTextStream errStream(&err);
        const int code =
            t3orb::cli::runCli(words, outStream, errStream,
                               {.makeBackend =
                                    [&] {
                                        auto backend =
                                            std::make_unique<t3orb::sim::SimBackend>(clock);
                                        backend->plug(mouse);
                                        return backend;
                                    },
                                .storePath = folder.filePath(QStringLiteral("local-store.sqlite")),
                                .storeOptions = {}});
        EXPECT_EQ(code, 0) << err.toStdString();
    };
    run({QStringLiteral("profile"), QStringLiteral("create"), QStringLiteral("Work")});

    const struct {
        QStringList words;
        int exchanges; // after the connect sequence
    } commands[] = {
        {{QStringLiteral("profile"), QStringLiteral("activate"), QStringLiteral("2")},
         3}, // buttons, configuration, lighting
        {{QStringLiteral("dpi"), QStringLiteral("set"), QStringLiteral("2"),
          QStringLiteral("1850")},
         1},
        {{QStringLiteral("set"), QStringLiteral("debounce"), QStringLiteral("12")},
         2}, // the record is read before it is written
    };
    for (const auto &command : commands) {
        SCOPED_TRACE(command.words.join(u' ').toStdString());
        mouse->clearFrames();
        const qint64 started = clock->now();
        run(command.words);
        const qint64 ended = clock->now();
        EXPECT_EQ(ended - started, (ConnectExchanges + command.exchanges) * LatencyMs +
                                       t3orb::DeviceContext::ConnectSettleMs);
        // The last thing the command waited for was the mouse's answer to its last write.
        ASSERT_FALSE(mouse->frames().isEmpty());
        EXPECT_EQ(mouse->frames().back().direction, t3orb::sim::SimDevice::Frame::Sent);
        EXPECT_EQ(mouse->frames().back().atMs, ended);
    }
    EXPECT_EQ(mouse->dpiValue(2), 1850);
    EXPECT_EQ(mouse->state().config.at(DebounceOffset), 12);
}

} // namespace
