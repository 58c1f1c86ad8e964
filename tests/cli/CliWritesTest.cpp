// The command line over a slow virtual mouse, in this process: a change whose write the command
// starts and does not await must still reach the mouse before the command ends.

#include "cli/CliRun.h"
#include "sim/SimBackend.h"
#include "sim/VirtualMouse.h"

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

} // namespace
