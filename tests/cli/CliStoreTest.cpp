// The command line over a store the computer will not let it use as usual: run in this process,
// so that the test can hold the store's file the way another program would.

#include "cli/CliRun.h"
#include "store/LocalStore.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <chrono>
#include <optional>

using t3orb::LocalStore;
using t3orb::LocalStoreOptions;
using namespace std::chrono_literals;

namespace {

using json = nlohmann::ordered_json;

// Calls the command line's entry function directly, with a store path and store options per run,
// which the fixture that starts a process does not offer. Mouse and store live in files of one
// temporary folder, so successive runs build on each other.
struct InProcessCli {
    QTemporaryDir folder;
    QString state = folder.filePath(QStringLiteral("mouse.json"));
    QString storePath = folder.filePath(QStringLiteral("data/local-store.sqlite"));
    QString out, err;

    // Without options the store is opened as usual; tests pass a read-only flag or a short busy
    // timeout to provoke a failure. Both strings are cleared first, so a check after the call sees
    // this run's output alone.
    int run(QStringList arguments, const LocalStoreOptions &options = {}) {
        arguments.prepend(QStringLiteral("--virtual=") + state);
        out.clear();
        err.clear();
        QTextStream outStream(&out);
        QTextStream errStream(&err);
        return t3orb::cli::runCli(
            arguments, outStream, errStream,
            {.makeBackend = {}, .storePath = storePath, .storeOptions = options});
    }
    // Reads the names through the command line itself and with default options, so it can only be
    // called while no other connection blocks reading. The order of the list is kept, which lets
    // callers compare whole results.
    json profileNames() {
        EXPECT_EQ(
            run({QStringLiteral("--json"), QStringLiteral("profile"), QStringLiteral("list")}), 0)
            << err.toStdString();
        const json listed = json::parse(out.toStdString());
        json names = json::array();
        for (const json &profile : listed["profiles"])
            names.push_back(profile["name"]);
        return names;
    }
};

// Another program's connection to the store, holding the file as `sql` leaves it.
class OtherProgram {
public:
    // Opens without the create flag, so the store file must already exist: a command has to run
    // first. The SQL takes effect at once, and the lock it leaves lasts as long as this object.
    OtherProgram(const QString &path, const char *sql) {
        EXPECT_EQ(sqlite3_open_v2(QFile::encodeName(path).constData(), &m_db, SQLITE_OPEN_READWRITE,
                                  nullptr),
                  SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
    }
    // Closing ends the hold: SQLite rolls back a transaction still open and releases the
    // connection's locks.
    ~OtherProgram() { sqlite3_close(m_db); }

private:
    sqlite3 *m_db = nullptr;
};

// Exclusive locking mode keeps the lock of the first write until the connection closes: nobody
// else can even read the file.
const char *const HoldExclusively =
    "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; "
    "INSERT OR REPLACE INTO local_store VALUES ('held', 'yes'); COMMIT;";
// A write transaction left open: others read the file, and their writes wait and fail.
const char *const HoldForWriting = "BEGIN IMMEDIATE;";

TEST(CliStore, AChangeTheStoreDoesNotTakeEndsWithOneAndNeverReadsAsDone) {
    // Three ways for a write to fail, each tried with both changes below, which makes six runs.
    // The 50 ms timeouts keep a run from waiting long for a lock that will not be released.
    const struct {
        const char *what;
        LocalStoreOptions options;
        const char *otherProgram; // null: nobody else holds the file
        const char *reason;
    } stores[] = {
        {"a file that can only be read", {.readOnly = true}, nullptr, "can only be read"},
        {"a file another program holds",
         {.busyTimeout = 50ms},
         HoldExclusively,
         "in use by another program"},
        {"a file another program is writing",
         {.busyTimeout = 50ms},
         HoldForWriting,
         "database is locked"},
    };
    // doneText is part of the message a successful run would print, so finding it after a failure
    // means the program claimed a change it did not save.
    const struct {
        QStringList words;
        const char *doneText;
    } changes[] = {
        {{QStringLiteral("profile"), QStringLiteral("create"), QStringLiteral("Work")},
         "Created successfully"},
        {{QStringLiteral("dpi"), QStringLiteral("set"), QStringLiteral("2"),
          QStringLiteral("1800")},
         "DPI level 2"},
    };
    InProcessCli cli;
    const json saved = cli.profileNames(); // the store holds the mouse's list from here on
    for (const auto &store : stores) {
        for (const auto &change : changes) {
            SCOPED_TRACE(std::string(store.what) + ": " + change.words.join(u' ').toStdString());
            {
                // The inner block closes the other connection before the profile names are read
                // again; under the exclusive hold that reading would fail too. The optional stays
                // empty for the read-only store, where nobody else is involved.
                std::optional<OtherProgram> other;
                if (store.otherProgram)
                    other.emplace(cli.storePath, store.otherProgram);
                // The code is 1 because the words are valid and the store is what fails; bad usage
                // would give 2.
                EXPECT_EQ(cli.run(change.words, store.options), 1);
            }
            EXPECT_TRUE(cli.err.contains(QLatin1String(store.reason))) << cli.err.toStdString();
            EXPECT_TRUE(cli.err.contains(QLatin1String("not"))) << cli.err.toStdString();
            EXPECT_FALSE(cli.out.contains(QLatin1String(change.doneText))) << cli.out.toStdString();
            // Compares the full list with the one from before the loop, so a profile saved despite
            // the error would show up here.
            EXPECT_EQ(cli.profileNames(), saved);
        }
    }
    // The same change goes through once the file can be written.
    EXPECT_EQ(cli.run(changes[0].words), 0) << cli.err.toStdString();
    EXPECT_TRUE(cli.out.contains(QLatin1String("Created successfully")));
    // Exactly one more: none of the three failed attempts to create Work left a profile behind.
    EXPECT_EQ(cli.profileNames().size(), saved.size() + 1);
}

TEST(CliStore, SavedValuesThatCannotBeReadAreNeverShownAsNone) {
    InProcessCli cli;
    // Creates the store file that the next line opens, and puts a profile in it that a wrong
    // answer would leave out.
    ASSERT_EQ(
        cli.run({QStringLiteral("profile"), QStringLiteral("create"), QStringLiteral("Work")}), 0);
    // Held to the end of the test. Being declared after cli, it is destroyed first and closes the
    // file before the temporary folder is removed.
    OtherProgram other(cli.storePath, HoldExclusively);
    for (const QStringList &reading :
         {QStringList{QStringLiteral("show")},
          QStringList{QStringLiteral("profile"), QStringLiteral("list")},
          QStringList{QStringLiteral("macro"), QStringLiteral("list")},
          QStringList{QStringLiteral("--json"), QStringLiteral("report")}}) {
        SCOPED_TRACE(reading.join(u' ').toStdString());
        // These commands change nothing, yet they must fail: an empty list would look as if no
        // profile had ever been saved.
        EXPECT_EQ(cli.run(reading, {.busyTimeout = 50ms}), 1);
        EXPECT_TRUE(cli.err.contains(QLatin1String("cannot read the saved profiles")))
            << cli.err.toStdString();
        EXPECT_FALSE(cli.out.contains(QLatin1String("Profile:"))) << cli.out.toStdString();
    }
    // Listing the mice needs no store.
    EXPECT_EQ(cli.run({QStringLiteral("list")}, {.busyTimeout = 50ms}), 0);
}

TEST(CliStore, LangIsForOneRunAndAnUnknownCodeIsBadUsage) {
    InProcessCli cli;
    ASSERT_EQ(cli.run({QStringLiteral("show")}), 0);
    // Kept as the reference for the German output, taken before any run is given a language.
    const QString english = cli.out;
    for (const QStringList &command : {QStringList{QStringLiteral("show")},
                                       QStringList{QStringLiteral("dpi"), QStringLiteral("set"),
                                                   QStringLiteral("1"), QStringLiteral("800")}}) {
        // The option comes before the command, with its value as a separate word. The run further
        // down uses the other form, --lang=de, and the short code.
        QStringList arguments{QStringLiteral("--lang"), QStringLiteral("de_DE")};
        EXPECT_EQ(cli.run(arguments + command), 0) << cli.err.toStdString();
    }
    ASSERT_EQ(cli.run({QStringLiteral("--lang=de"), QStringLiteral("show")}), 0);
    EXPECT_NE(cli.out, english) << "the names come in German";
    // Opens the store directly to look for what the runs with --lang may have left. The dpi
    // command above matters here, as it is a run that makes a change and could have saved the
    // language with it.
    const LocalStore store(cli.storePath);
    for (const QString &key :
         {QStringLiteral("lang"), QStringLiteral("language"), QStringLiteral("store_language")})
        EXPECT_FALSE(store.value(key)) << key.toStdString() << " was stored";

    // A path, and a code shaped like a real one but not known, get the same answer. The command
    // after the option is valid, so the exit code of 2 comes from the language alone.
    for (const QString &code :
         {QStringLiteral("../../../../etc/passwd"), QStringLiteral("xx_XX"), QString()}) {
        SCOPED_TRACE(code.toStdString());
        EXPECT_EQ(cli.run({QStringLiteral("--lang"), code, QStringLiteral("show")}), 2);
        EXPECT_TRUE(cli.err.contains(QLatin1String("unknown language"))) << cli.err.toStdString();
    }
}

} // namespace
