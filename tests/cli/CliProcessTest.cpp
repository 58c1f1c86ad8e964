#include "CliFixture.h"

#include <QDir>
#include <QLockFile>

using namespace t3orb::testing;

namespace {

TEST(CliProcess, BadUsageEndsWithTwoAndSaysWhyOnStandardError) {
    Cli cli;
    const struct {
        QStringList arguments;
        const char *message;
    } cases[] = {
        {{QStringLiteral("--bogus"), QStringLiteral("show")}, "unknown option --bogus"},
        {{QStringLiteral("frobnicate")}, "unknown command frobnicate"},
        {{QStringLiteral("--virtual"), QStringLiteral("dpi"), QStringLiteral("set"),
          QStringLiteral("9"), QStringLiteral("800")},
         "usage: t3orb-cli dpi"},
        {{QStringLiteral("--virtual"), QStringLiteral("--lang")}, "--lang needs a value"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        EXPECT_EQ(cli.runPlain(c.arguments), 2);
        EXPECT_TRUE(cli.err.contains(QLatin1String(c.message))) << cli.err.toStdString();
        EXPECT_TRUE(cli.out.isEmpty()) << cli.out.toStdString();
    }
    EXPECT_EQ(cli.runPlain({QStringLiteral("dpi"), QStringLiteral("--help")}), 0);
    EXPECT_TRUE(cli.out.contains(QLatin1String("dpi set LEVEL VALUE")));
}

TEST(CliProcess, AMouseThatNeverAnswersEndsWithOneWithinTheTimeOuts) {
    Cli cli;
    QFile state(cli.state);
    ASSERT_TRUE(state.open(QIODevice::WriteOnly));
    state.write(R"({"silent": true})");
    state.close();
    EXPECT_EQ(cli.run({QStringLiteral("--json"), QStringLiteral("show")}), 1);
    EXPECT_FALSE(cli.err.isEmpty());
    EXPECT_TRUE(cli.out.contains(QLatin1String("\"error\""))) << cli.out.toStdString();
    EXPECT_LT(cli.elapsedMs, 30000);
}

// The window holds the lock beside the store while it runs: changes refuse, reading runs beside it.
TEST(CliProcess, ChangesRefuseWhileTheWindowRunsAndReadingRunsBesideIt) {
    Cli cli;
    ASSERT_TRUE(QDir().mkpath(cli.dataFolder()));
    QLockFile window(cli.dataFolder() + QStringLiteral("/instance.lock"));
    ASSERT_TRUE(window.tryLock(0));

    for (const QStringList &change :
         {QStringList{QStringLiteral("dpi"), QStringLiteral("set"), QStringLiteral("1"),
                      QStringLiteral("800")},
          QStringList{QStringLiteral("profile"), QStringLiteral("create"), QStringLiteral("Work")},
          QStringList{QStringLiteral("reset-buttons")}}) {
        SCOPED_TRACE(change.join(u' ').toStdString());
        EXPECT_EQ(cli.run(change), 1);
        EXPECT_TRUE(cli.err.contains(QLatin1String("T3ORB is running"))) << cli.err.toStdString();
    }
    EXPECT_EQ(cli.run({QStringLiteral("show")}), 0) << cli.err.toStdString();
    EXPECT_EQ(cli.run({QStringLiteral("profile"), QStringLiteral("list")}), 0);

    window.unlock();
    EXPECT_EQ(
        cli.run({QStringLiteral("profile"), QStringLiteral("create"), QStringLiteral("Work")}), 0)
        << cli.err.toStdString();
    EXPECT_TRUE(window.tryLock(0)) << "the command let the lock go when it ended";
}

} // namespace
