/*
 * Tests how running processes are turned into a sorted list of program names. On Linux a fixture
 * builds a small imitation of /proc in a temporary folder, so that the list and the lookup of one
 * process can be checked against known entries. Another test asks the real system about this
 * process and a child it starts. The sorting rule is tested by itself on every platform.
 */
#include "foreground/RunningPrograms.h"
#include "foreground/ForegroundSource.h"

#include "support/QtPrinters.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QString ownProgram() {
    return QFileInfo(QCoreApplication::applicationFilePath()).fileName();
}

#ifdef Q_OS_LINUX

// A /proc tree with one process of each kind the list must tell apart.
class ForegroundProcTree : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        process(100, "/opt/Games/Game.bin (deleted)"); // replaced by an update while it runs
        process(101, "/usr/bin/zsh");
        process(103, "/usr/local/bin/ZSH");        // the same name in other letters
        process(104, "/usr/bin/bash", "", "sh\n"); // the exe link wins over comm
        // The explicit length keeps the zero byte between the arguments: 3 + 1 + 9 = 13. With no
        // exe link to read, the name comes from comm.
        process(102, nullptr, QByteArray("vim\0notes.txt", 13), "vim\n"); // another user's
        process(2, nullptr, "", "kthreadd\n");                            // a kernel thread
        // Linux cuts comm to 15 characters, so 100 cannot be genuine and must give no name. The
        // command line is not used instead.
        process(105, nullptr, "x", QByteArray(100, 'n'));                 // comm too long to be one
        process(106, nullptr);                                            // gone while read
        process(107, "/memfd:sealed-91173221a7ea (deleted)", "x", "runc\n"); // run from memory
        // Entries that are not process numbers, as the real /proc also has; they must add nothing
        // to the list.
        ASSERT_TRUE(QFile::link(QStringLiteral("100"), dir.filePath(QStringLiteral("self"))));
        ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("sys")));
    }

    // A null comm leaves that file out.
    void process(int pid, const char *exe, const QByteArray &cmdline = "x",
                 const QByteArray &comm = {}) {
        // The defaults describe an ordinary process: a command line that is not empty and no comm
        // file. An empty cmdline is what marks the kernel thread.
        const QString folder = dir.filePath(QString::number(pid));
        ASSERT_TRUE(QDir().mkpath(folder));
        if (exe) {
            // The link may dangle: its target is only text to be read back, as with the "
            // (deleted)" suffix that the kernel adds.
            ASSERT_TRUE(QFile::link(QString::fromUtf8(exe), folder + QStringLiteral("/exe")));
        }
        write(folder + QStringLiteral("/cmdline"), cmdline);
        if (!comm.isNull())
            write(folder + QStringLiteral("/comm"), comm);
    }
    static void write(const QString &path, const QByteArray &bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QTemporaryDir dir;
};

TEST_F(ForegroundProcTree, ListsEachProgramOnceSortedWithoutKernelThreads) {
    EXPECT_EQ(t3orb::runningProgramsIn(dir.path()),
              QStringList({"bash", "Game.bin", "runc", "vim", "ZSH"}));
}

// A process without a usable name and a pid without a folder, such as 999 or 0, both give an empty
// string rather than an error.
TEST_F(ForegroundProcTree, NamesOneProcessByTheSameRule) {
    const struct {
        qint64 pid;
        const char *program;
    } cases[] = {
        {100, "Game.bin"}, {102, "vim"}, {104, "bash"}, {2, ""},       {105, ""},
        {106, ""},         {999, ""},    {0, ""},       {107, "runc"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(t3orb::programOfProcessIn(dir.path(), c.pid), QString::fromUtf8(c.program))
            << c.pid;
}

TEST(ForegroundRunningPrograms, FindsItselfAndAProgramItStarted) {
    QProcess child;
    child.start(QStringLiteral("sleep"), {QStringLiteral("30")});
    ASSERT_TRUE(child.waitForStarted());

    const QStringList programs = t3orb::runningPrograms();
    // Everything about the child is asked before kill(), because afterwards its process entry is
    // gone and QProcess no longer reports its pid.
    const qint64 childPid = child.processId();
    const QString childProgram = t3orb::programOfProcess(childPid);
    child.kill();
    child.waitForFinished();

    EXPECT_TRUE(programs.contains(ownProgram())) << programs.join(' ').toStdString();
    EXPECT_TRUE(programs.contains(QStringLiteral("sleep")));
    EXPECT_EQ(childProgram, QStringLiteral("sleep"));
    EXPECT_EQ(t3orb::programOfProcess(QCoreApplication::applicationPid()), ownProgram());
    // Sorting again must change nothing, which proves the list came sorted and without repeats.
    EXPECT_EQ(programs, t3orb::sortedPrograms(programs));
}

#endif

TEST(ForegroundRunningPrograms, SortsIgnoringCaseAndDropsRepeatsAndEmptyNames) {
    EXPECT_EQ(t3orb::sortedPrograms({"b.exe", "", "A.exe", "a.exe", "B.EXE", "c"}),
              QStringList({"A.exe", "B.EXE", "c"}));
}

} // namespace
