/*
 * Checks how the built program ends as a process: its exit code, which stream carries the message,
 * and how long it may take. Bad arguments and unusable input files end with 2, while a silent
 * mouse or a store locked by the window ends with 1. Each test prepares the surroundings first,
 * such as odd files, a mouse state or a held lock, then starts the program through the fixture and
 * reads what it captured.
 */
#include "CliFixture.h"

#include <QDir>
#include <QLockFile>

#include <sys/stat.h>

using namespace t3orb::testing;

namespace {

// Uses runPlain because run would put its own --virtual option in front, and here the exact
// arguments are what is tested.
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
        // A word a command does not take is refused before anything is done.
        {{QStringLiteral("--virtual"), QStringLiteral("reset-buttons"), QStringLiteral("5")},
         "usage: t3orb-cli reset-buttons"},
        {{QStringLiteral("--virtual"), QStringLiteral("show"), QStringLiteral("extra")},
         "usage: t3orb-cli show"},
        {{QStringLiteral("list"), QStringLiteral("extra")}, "usage: t3orb-cli list"},
    };
    // Output of each run replaces that of the one before, so the checks have to come before the
    // next call.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        EXPECT_EQ(cli.runPlain(c.arguments), 2);
        EXPECT_TRUE(cli.err.contains(QLatin1String(c.message))) << cli.err.toStdString();
        EXPECT_TRUE(cli.out.isEmpty()) << cli.out.toStdString();
    }
    // Help that was asked for is a success and goes to standard output, unlike the usage text of a
    // refused command.
    EXPECT_EQ(cli.runPlain({QStringLiteral("dpi"), QStringLiteral("--help")}), 0);
    EXPECT_TRUE(cli.out.contains(QLatin1String("dpi set LEVEL VALUE")));
}

// Files that cannot be what they are given as end with 2 at once: too large ones are never read
// whole, and a named pipe or a link to an endless device is not opened at all.
TEST(CliProcess, BadInputFilesEndWithTwoWithoutBeingReadWhole) {
    Cli cli;
    const QDir folder(cli.folder.path());
    // Makes a file of the given length without writing content and returns its full path. A size
    // of 0 leaves it empty.
    auto file = [&](const QString &name, qint64 size) {
        QFile made(folder.filePath(name));
        EXPECT_TRUE(made.open(QIODevice::WriteOnly));
        EXPECT_TRUE(made.resize(size)); // sparse: no disk or memory for the zeros
        return made.fileName();
    };
    // Nothing ever writes to these pipes, so a program that opened one for reading in the usual
    // way would block until the fixture's 60-second wait fails the test.
    auto pipe = [&](const QString &name) {
        const QString path = folder.filePath(name);
        EXPECT_EQ(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        return path;
    };
    // The image passes the size checks, with 20000 bytes against a limit of 409600. What stops the
    // update is the checksum file beside it, found by name, which is a pipe.
    const QString image = file(QStringLiteral("good.bin"), 20000);
    pipe(QStringLiteral("good.bin.sha256"));
    // The name ends in .zip like a real archive, but reading the link's target to its end would
    // never finish.
    const QString endless = folder.filePath(QStringLiteral("endless.zip"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/urandom"), endless));

    const QString firmware = QStringLiteral("firmware"), update = QStringLiteral("update"),
                  macro = QStringLiteral("macro"), profile = QStringLiteral("profile"),
                  import = QStringLiteral("import");
    const struct {
        QStringList arguments;
        const char *message;
    } cases[] = {
        {{firmware, update, file(QStringLiteral("empty.bin"), 0)}, "is empty"},
        {{firmware, update, file(QStringLiteral("huge.bin"), 2LL * 1024 * 1024 * 1024)},
         "at most 409600"},
        {{firmware, update, cli.folder.path()}, "not a readable file"},
        {{firmware, update, pipe(QStringLiteral("pipe.bin"))}, "not a readable file"},
        {{firmware, update, image}, "checksum file"},
        {{macro, import, file(QStringLiteral("huge.zip"), 1024LL * 1024 * 1024)}, "too large"},
        {{macro, import, endless}, "Failed to parse"},
        {{macro, import, pipe(QStringLiteral("pipe.json"))}, "Failed to parse"},
        {{profile, import, pipe(QStringLiteral("profile.json"))}, "Invalid file format"},
    };
    // A failed expectation does not stop the loop, so the trace names the arguments it belongs to.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        EXPECT_EQ(cli.run(c.arguments), 2);
        EXPECT_TRUE(cli.err.contains(QLatin1String(c.message))) << cli.err.toStdString();
    }
}

TEST(CliProcess, AMouseThatNeverAnswersEndsWithOneWithinTheTimeOuts) {
    Cli cli;
    QFile state(cli.state);
    // The test writes the mouse's state itself, before any command has run. The file is closed so
    // that the content is on disk when the program loads it.
    ASSERT_TRUE(state.open(QIODevice::WriteOnly));
    state.write(R"({"silent": true})");
    state.close();
    // With --json the failure is reported twice: as text on standard error and as an error entry
    // on standard output. runJson does not fit here, as it expects exit code 0.
    EXPECT_EQ(cli.run({QStringLiteral("--json"), QStringLiteral("show")}), 1);
    EXPECT_FALSE(cli.err.isEmpty());
    EXPECT_TRUE(cli.out.contains(QLatin1String("\"error\""))) << cli.out.toStdString();
    // Half of the fixture's own 60-second wait, so a slow ending is told apart from a hang.
    EXPECT_LT(cli.elapsedMs, 30000);
}

// The window holds the lock beside the store while it runs: changes refuse, reading runs beside it.
TEST(CliProcess, ChangesRefuseWhileTheWindowRunsAndReadingRunsBesideIt) {
    Cli cli;
    // QLockFile does not create missing folders, and no command has run yet that could have made
    // this one.
    ASSERT_TRUE(QDir().mkpath(cli.dataFolder()));
    // The test process plays the window by holding the lock file in the home folder the program is
    // given.
    QLockFile window(cli.dataFolder() + QStringLiteral("/instance.lock"));
    ASSERT_TRUE(window.tryLock(0));

    for (const QStringList &change :
         {QStringList{QStringLiteral("dpi"), QStringLiteral("set"), QStringLiteral("1"),
                      QStringLiteral("800")},
          QStringList{QStringLiteral("profile"), QStringLiteral("create"), QStringLiteral("Work")},
          QStringList{QStringLiteral("reset-buttons")}}) {
        // The changes cover a mouse setting, a stored profile and the button table, so the refusal
        // is not tied to one kind of command.
        SCOPED_TRACE(change.join(u' ').toStdString());
        EXPECT_EQ(cli.run(change), 1);
        EXPECT_TRUE(cli.err.contains(QLatin1String("T3ORB is running"))) << cli.err.toStdString();
    }
    EXPECT_EQ(cli.run({QStringLiteral("show")}), 0) << cli.err.toStdString();
    EXPECT_EQ(cli.run({QStringLiteral("profile"), QStringLiteral("list")}), 0);

    // From here the same kind of change must succeed, which shows that the lock alone caused the
    // refusals.
    window.unlock();
    EXPECT_EQ(
        cli.run({QStringLiteral("profile"), QStringLiteral("create"), QStringLiteral("Work")}), 0)
        << cli.err.toStdString();
    EXPECT_TRUE(window.tryLock(0)) << "the command let the lock go when it ended";
}

} // namespace
