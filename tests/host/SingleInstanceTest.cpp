/*
 * Starts the built programs as separate processes and checks how copies that share a home deal
 * with each other. The tests follow a copy by its log lines: they wait until the first one
 * listens, start another, then compare exit codes, states and further output. Waiting for the
 * listening line matters, since a launch made earlier could win the place of the first copy. The
 * last test holds the lock file itself, in the role of a command at work.
 */
#include "support/EventLoop.h"

#include <QDir>
#include <QLockFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The real program, run in a home of its own so it meets neither the user's copy nor their
// settings.
class ProgramRun {
public:
    // `temp`: a temp folder of this launch's own, when given.
    explicit ProgramRun(const QTemporaryDir &home, const QString &temp = {}) {
        // Starts from the system environment, so that whatever else the program needs to run is
        // kept, and replaces just the variables below.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Runs given the same home see the same folders, which is what makes them meet; runs with
        // different homes stay apart.
        for (const char *variable : {"HOME", "TMPDIR", "XDG_DATA_HOME", "XDG_RUNTIME_DIR"})
            env.insert(QString::fromLatin1(variable), home.path());
        // Comes after the loop because insert replaces an existing value: the launch's own temp
        // folder has to win over the home set there.
        if (!temp.isEmpty())
            env.insert(QStringLiteral("TMPDIR"), temp);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // The tests wait for log lines of this category, some of which may be debug messages, so
        // it is switched on explicitly.
        env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("t3orb.host.debug=true"));
        m_process.setProcessEnvironment(env);
        // Qt logs to standard error by default. Merging the channels lets a single readAll collect
        // the log along with normal output.
        m_process.setProcessChannelMode(QProcess::MergedChannels);
    }
    ~ProgramRun() {
        // A test that stops at a failed assertion leaves its programs running; this ends them
        // before the temporary home, declared earlier and so destroyed later, is removed.
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }
    void start(const QStringList &arguments, const QString &workingDirectory = {}) {
        m_process.setWorkingDirectory(workingDirectory);
        m_process.start(QStringLiteral(T3ORB_EXECUTABLE), arguments);
    }
    bool waitForOutput(const QString &text) {
        return t3orb::test::spinUntil(
            [&] {
                // readAll empties the process's buffer, so the text is gathered in m_output. A
                // line that arrived during an earlier wait is therefore still found, and waits
                // need not follow the order of the log.
                m_output += m_process.readAll();
                return m_output.contains(text.toUtf8());
            },
            15000);
    }
    QProcess &process() { return m_process; }
    QString output() {
        m_output += m_process.readAll();
        return QString::fromUtf8(m_output);
    }

private:
    QProcess m_process;
    QByteArray m_output;
};

TEST(SingleInstanceTest, ASecondLaunchHandsOverAndEndsWithCodeZero) {
    QTemporaryDir home;
    QTemporaryDir elsewhere;
    ProgramRun first(home);
    first.start({QStringLiteral("--simulate")});
    ASSERT_TRUE(first.waitForOutput(QStringLiteral("listening for later launches")))
        << first.output().toStdString();

    // Runs in another folder and with an argument containing a space, so the first copy's log can
    // show that both the working directory and the arguments of the later launch were handed over.
    ProgramRun second(home);
    second.start({QStringLiteral("--simulate"), QStringLiteral("some file.txt")}, elsewhere.path());
    ASSERT_TRUE(t3orb::test::spinUntil(
        [&] { return second.process().state() == QProcess::NotRunning; }, 15000));
    // Checked before the code, because an exit code means something only after a normal exit; a
    // crash is reported here.
    EXPECT_EQ(second.process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.process().exitCode(), 0) << second.output().toStdString();

    EXPECT_TRUE(first.waitForOutput(QStringLiteral("launched again from ") + elsewhere.path()))
        << first.output().toStdString();
    EXPECT_TRUE(first.output().contains(QStringLiteral("--simulate some file.txt")));
    // The handover must not end the copy that received it.
    EXPECT_EQ(first.process().state(), QProcess::Running);
}

// Two launches that would share one store meet even when their temp folders differ.
TEST(SingleInstanceTest, LaunchesWithDifferentTempFoldersStillMeet) {
    QTemporaryDir home;
    QTemporaryDir firstTemp;
    QTemporaryDir secondTemp;
    ProgramRun first(home, firstTemp.path());
    first.start({QStringLiteral("--simulate")});
    ASSERT_TRUE(first.waitForOutput(QStringLiteral("listening for later launches")))
        << first.output().toStdString();

    // Only TMPDIR differs from the first launch; HOME and the XDG folders are shared. A meeting
    // point placed in the temp folder would leave both copies running, and the wait below would
    // time out.
    ProgramRun second(home, secondTemp.path());
    second.start({QStringLiteral("--simulate")});
    ASSERT_TRUE(t3orb::test::spinUntil(
        [&] { return second.process().state() == QProcess::NotRunning; }, 15000));
    EXPECT_EQ(second.process().exitCode(), 0) << second.output().toStdString();
    EXPECT_TRUE(first.waitForOutput(QStringLiteral("launched again from")))
        << first.output().toStdString();
}

// --replace: the running copy quits and the new one becomes the copy that listens.
TEST(SingleInstanceTest, ReplaceMakesTheRunningCopyQuitAndTakesItsPlace) {
    QTemporaryDir home;
    ProgramRun first(home);
    first.start({QStringLiteral("--simulate")});
    ASSERT_TRUE(first.waitForOutput(QStringLiteral("listening for later launches")))
        << first.output().toStdString();

    // The roles are reversed here: the wait is for the first process to end, and the second one
    // has to stay.
    ProgramRun second(home);
    second.start({QStringLiteral("--simulate"), QStringLiteral("--replace")});
    ASSERT_TRUE(t3orb::test::spinUntil(
        [&] { return first.process().state() == QProcess::NotRunning; }, 15000))
        << first.output().toStdString();
    EXPECT_EQ(first.process().exitCode(), 0);
    // "took over" is logged after the new copy starts listening.
    EXPECT_TRUE(second.waitForOutput(QStringLiteral("took over"))) << second.output().toStdString();
    // No further wait is needed: the listening line comes before the one just found, and the
    // output gathered so far is kept.
    EXPECT_TRUE(second.output().contains(QStringLiteral("listening for later launches")));
    EXPECT_EQ(second.process().state(), QProcess::Running);
}

// The command line changes nothing while the window runs; reading runs beside it.
TEST(SingleInstanceTest, TheCommandLineAndTheWindowNeverChangeTheMouseAtOnce) {
    QTemporaryDir home;
    ProgramRun window(home);
    window.start({QStringLiteral("--simulate")});
    ASSERT_TRUE(window.waitForOutput(QStringLiteral("listening for later launches")))
        << window.output().toStdString();

    // Used for its environment and output only. The program is set by hand because start() always
    // launches the windowed one.
    ProgramRun change(home);
    change.process().setProgram(QStringLiteral(T3ORB_CLI_EXECUTABLE));
    change.process().setArguments({QStringLiteral("--virtual"), QStringLiteral("dpi"),
                                   QStringLiteral("set"), QStringLiteral("1"),
                                   QStringLiteral("800")});
    change.process().start();
    ASSERT_TRUE(change.process().waitForFinished(30000));
    // The command is refused with code 1 and names the reason, instead of waiting for the window
    // to close.
    EXPECT_EQ(change.process().exitCode(), 1);
    EXPECT_TRUE(change.output().contains(QStringLiteral("T3ORB is running")))
        << change.output().toStdString();

    // The window is still running at this point, so code 0 shows that reading does not need the
    // lock the change was refused for.
    ProgramRun reading(home);
    reading.process().setProgram(QStringLiteral(T3ORB_CLI_EXECUTABLE));
    reading.process().setArguments({QStringLiteral("--virtual"), QStringLiteral("show")});
    reading.process().start();
    ASSERT_TRUE(reading.process().waitForFinished(30000));
    EXPECT_EQ(reading.process().exitCode(), 0) << reading.output().toStdString();
}

// A command line changing the mouse holds the lock without listening: a window started then
// waits for it instead of ending.
TEST(SingleInstanceTest, AWindowStartedDuringACommandWaitsForItsLock) {
    QTemporaryDir home;
    // XDG_DATA_HOME is the home folder itself in these runs, so the program's data folder lies
    // directly below it. It is created here because QLockFile does not make missing folders.
    const QString folder = home.filePath(QStringLiteral("ferronix/t3orb"));
    ASSERT_TRUE(QDir().mkpath(folder));
    QLockFile command(folder + QStringLiteral("/instance.lock"));
    // A timeout of 0 means one try without waiting. Nothing else has used this fresh home, so
    // failure would mean the setup is wrong.
    ASSERT_TRUE(command.tryLock(0));

    ProgramRun window(home);
    window.start({QStringLiteral("--simulate")});
    // The condition is never true, so this simply lets a full second pass with the lock held, time
    // for the window's process to start and run into it.
    t3orb::test::spinUntil([] { return false; }, 1000);
    command.unlock();
    // This line is logged only by a copy that had to wait, so it tells that case from an ordinary
    // start, which would also end up listening.
    EXPECT_TRUE(window.waitForOutput(QStringLiteral("started once the command line had finished")))
        << window.output().toStdString();
    EXPECT_TRUE(window.waitForOutput(QStringLiteral("listening for later launches")));
    EXPECT_EQ(window.process().state(), QProcess::Running);
}

} // namespace
