#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The built program, as a script runs it: in a home of its own, so it meets neither the user's
// store nor a window they have open.
struct CliProcess {
    QTemporaryDir home;
    QString state = home.filePath(QStringLiteral("mouse.json"));
    QString out, err;
    qint64 elapsedMs = 0;

    // Where the program keeps its store (and the window its lock) in this home.
    QString dataFolder() const { return home.filePath(QStringLiteral("ferronix/t3orb")); }

    int run(const QStringList &arguments) {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char *variable : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_RUNTIME_DIR"})
            env.insert(QString::fromLatin1(variable), home.path());
        process.setProcessEnvironment(env);
        QElapsedTimer clock;
        clock.start();
        process.start(QStringLiteral(T3ORB_CLI_EXECUTABLE), arguments);
        EXPECT_TRUE(process.waitForFinished(60000)) << arguments.join(u' ').toStdString();
        elapsedMs = clock.elapsed();
        out = QString::fromUtf8(process.readAllStandardOutput());
        err = QString::fromUtf8(process.readAllStandardError());
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }
    int runVirtual(QStringList arguments) {
        arguments.prepend(QStringLiteral("--virtual=") + state);
        return run(arguments);
    }
};

TEST(CliProcess, BadUsageEndsWithTwoAndSaysWhyOnStandardError) {
    CliProcess cli;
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
        EXPECT_EQ(cli.run(c.arguments), 2);
        EXPECT_TRUE(cli.err.contains(QLatin1String(c.message))) << cli.err.toStdString();
        EXPECT_TRUE(cli.out.isEmpty()) << cli.out.toStdString();
    }
    EXPECT_EQ(cli.run({QStringLiteral("dpi"), QStringLiteral("--help")}), 0);
    EXPECT_TRUE(cli.out.contains(QLatin1String("dpi set LEVEL VALUE")));
}

TEST(CliProcess, AMouseThatNeverAnswersEndsWithOneWithinTheTimeOuts) {
    CliProcess cli;
    QFile state(cli.state);
    ASSERT_TRUE(state.open(QIODevice::WriteOnly));
    state.write(R"({"silent": true})");
    state.close();
    EXPECT_EQ(cli.runVirtual({QStringLiteral("--json"), QStringLiteral("show")}), 1);
    EXPECT_FALSE(cli.err.isEmpty());
    EXPECT_TRUE(cli.out.contains(QLatin1String("\"error\""))) << cli.out.toStdString();
    EXPECT_LT(cli.elapsedMs, 30000);
}

// The window holds the lock beside the store while it runs: changes refuse, reading runs beside it.
TEST(CliProcess, ChangesRefuseWhileTheWindowRunsAndReadingRunsBesideIt) {
    CliProcess cli;
    ASSERT_TRUE(QDir().mkpath(cli.dataFolder()));
    QLockFile window(cli.dataFolder() + QStringLiteral("/instance.lock"));
    ASSERT_TRUE(window.tryLock(0));

    for (const QStringList &change :
         {QStringList{QStringLiteral("dpi"), QStringLiteral("set"), QStringLiteral("1"),
                      QStringLiteral("800")},
          QStringList{QStringLiteral("profile"), QStringLiteral("create"), QStringLiteral("Work")},
          QStringList{QStringLiteral("reset-buttons")}}) {
        SCOPED_TRACE(change.join(u' ').toStdString());
        EXPECT_EQ(cli.runVirtual(change), 1);
        EXPECT_TRUE(cli.err.contains(QLatin1String("T3ORB is running"))) << cli.err.toStdString();
    }
    EXPECT_EQ(cli.runVirtual({QStringLiteral("show")}), 0) << cli.err.toStdString();
    EXPECT_EQ(cli.runVirtual({QStringLiteral("profile"), QStringLiteral("list")}), 0);

    window.unlock();
    EXPECT_EQ(cli.runVirtual(
                  {QStringLiteral("profile"), QStringLiteral("create"), QStringLiteral("Work")}),
              0)
        << cli.err.toStdString();
    EXPECT_TRUE(window.tryLock(0)) << "the command let the lock go when it ended";
}

} // namespace
