/*
 * Runs the store against real SQLite files in a temporary folder: values kept over a restart,
 * damage, a lock held by another connection, missing write permission, refused writes and no
 * folder at all. Opening the path again, after the first store is closed or beside it, is how the
 * tests see what reached the file rather than what the store holds in memory. Where the file
 * cannot be used, they check that the store says so, still answers, and leaves the saved data as
 * it was.
 */
#include "store/LocalStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <memory>

using t3orb::LocalStore;
using t3orb::LocalStoreOptions;
using namespace std::chrono_literals;

namespace {

// The data folder does not exist at first; opening a store creates it. Each test gets its own
// temporary folder, so nothing carries over from one to the next.
class LocalStoreTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("data/local-store.sqlite"));

    // Each call opens a new connection to the same file. Used as a temporary, as in
    // open()->setValue(...), the store is closed again at the end of that statement.
    std::unique_ptr<LocalStore> open(const LocalStoreOptions &options = {}) {
        return std::make_unique<LocalStore>(path, options);
    }

    QByteArray fileBytes() const {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // A saved "lang" = "en_US", with the WAL folded into the main file.
    void saveOneValue() {
        open()->setValue(QStringLiteral("lang"), QStringLiteral("en_US"));
        // SQLite removes the WAL when the last connection closes, so a WAL that is still there
        // would mean the value may not be in the main file, which is the one fileBytes reads.
        ASSERT_FALSE(QFileInfo::exists(path + QStringLiteral("-wal")));
    }

    // Lists the copies the store put beside its file under the name with .damaged- and a suffix;
    // empty when there are none or the folder is missing.
    QStringList damagedCopies() const {
        return QDir(QFileInfo(path).absolutePath())
            .entryList({QStringLiteral("local-store.sqlite.damaged-*")}, QDir::Files);
    }
};

TEST_F(LocalStoreTest, ValuesSurviveARestartExactlyAsText) {
    // The texts are chosen to break on a wrong encoding, on quoting or on SQL built from strings;
    // the last value is 100000 characters of two UTF-8 bytes each.
    const QList<QPair<QString, QString>> values{
        {"lang", "zh_CN"},
        {"store_language", "\"en_US\""},
        {"zv_mouse_profiles_20251124094022", R"([{"name":"配置 1","active":true}])"},
        {"empty", ""},
        {"'; DROP TABLE local_store; --", "x' OR '1'='1"},
        {"mouse_color", QString(100000, u'é')},
    };
    {
        auto store = open();
        EXPECT_TRUE(store->openProblem().isEmpty());
        for (const auto &[key, value] : values)
            ASSERT_TRUE(store->setValue(key, value));
        store->setValue(QStringLiteral("gone"), QStringLiteral("soon"));
        ASSERT_TRUE(store->remove(QStringLiteral("gone")));
    }
    auto store = open();
    for (const auto &[key, value] : values)
        EXPECT_EQ(store->value(key), value) << key.toStdString();
    EXPECT_FALSE(store->contains(QStringLiteral("gone")));
    // An absent key gives nullopt, which keeps it apart from the empty text saved under "empty".
    EXPECT_EQ(store->value(QStringLiteral("never written")), std::nullopt);
}

TEST_F(LocalStoreTest, AWriteIsOnDiskBeforeTheCallReturns) {
    auto writer = open();
    writer->setValue(QStringLiteral("language"), QStringLiteral("en_US"));
    // A second connection sees the write while the first is still open: it was committed.
    LocalStore reader(path);
    EXPECT_EQ(reader.value(QStringLiteral("language")), QStringLiteral("en_US"));
}

TEST_F(LocalStoreTest, AnUnchangedValueDoesNotTouchTheDisk) {
    auto store = open();
    store->setValue(QStringLiteral("lang"), QStringLiteral("zh_CN"));
    const QFileInfo wal(path + QStringLiteral("-wal"));
    // A commit appends to the WAL, so its size tells whether a write took place. QFileInfo caches,
    // hence a new object for each reading.
    const qint64 walSize = QFileInfo(wal.filePath()).size();
    ASSERT_GT(walSize, 0);

    store->setValue(QStringLiteral("lang"), QStringLiteral("zh_CN"));
    EXPECT_EQ(QFileInfo(wal.filePath()).size(), walSize);

    store->setValue(QStringLiteral("lang"), QStringLiteral("en_US"));
    EXPECT_GT(QFileInfo(wal.filePath()).size(), walSize);
}

TEST_F(LocalStoreTest, ADamagedFileIsKeptAsideAndAFreshOneWorks) {
    struct Damage {
        const char *name;
        std::function<void(const QString &)> apply;
    };
    // The first damage destroys the header, so SQLite does not take the file for a database. The
    // second leaves the first 4096 bytes and shows up when the pages behind them are read.
    const QList<Damage> damages{
        {"not a database",
         [](const QString &file) {
             QFile f(file);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             f.write(QByteArray(8192, 'x'));
         }},
        {"pages overwritten",
         [](const QString &file) {
             QFile f(file);
             ASSERT_TRUE(f.open(QIODevice::ReadWrite));
             ASSERT_GT(f.size(), 4096);
             f.seek(4096); // leave the header, wreck the table's pages
             f.write(QByteArray(f.size() - 4096, '\x5a'));
         }},
    };
    for (const Damage &damage : damages) {
        SCOPED_TRACE(damage.name);
        // Clears the copy kept in the round before, so that exactly one is expected below.
        QDir(QFileInfo(path).absolutePath()).removeRecursively();
        {
            auto store = open();
            // 200 values of 50 characters, 10000 in all, make the file longer than the 4096 bytes
            // the second damage leaves alone.
            for (int i = 0; i < 200; ++i)
                store->setValue(QStringLiteral("macro_%1").arg(i), QString(50, u'm'));
        }
        // Fold the WAL into the main file, so the damage hits the data.
        { LocalStore checkpoint(path); }
        // A WAL left behind could supply intact pages in place of the damaged ones.
        QFile::remove(path + QStringLiteral("-wal"));
        QFile::remove(path + QStringLiteral("-shm"));
        damage.apply(path);
        QFile original(path);
        ASSERT_TRUE(original.open(QIODevice::ReadOnly));
        const QByteArray damagedBytes = original.readAll();
        original.close();

        auto store = open();
        EXPECT_FALSE(store->openProblem().isEmpty());
        // The check's own header line tells the user nothing.
        EXPECT_FALSE(store->openProblem().contains(QStringLiteral("***")))
            << store->openProblem().toStdString();
        EXPECT_TRUE(store->persistent());
        ASSERT_EQ(damagedCopies().size(), 1);
        QFile kept(store->damagedFileKeptAt());
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), damagedBytes);

        EXPECT_FALSE(store->contains(QStringLiteral("macro_1")));
        store->setValue(QStringLiteral("lang"), QStringLiteral("en_US"));
        // Closed first, so the next store has to read the new file from disk by itself.
        store.reset();
        auto reopened = open();
        EXPECT_TRUE(reopened->openProblem().isEmpty());
        EXPECT_EQ(reopened->value(QStringLiteral("lang")), QStringLiteral("en_US"));
    }
}

TEST_F(LocalStoreTest, AFileAnotherProgramHoldsIsLeftAsItIs) {
    saveOneValue();
    sqlite3 *holder = nullptr;
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(path).constData(), &holder, SQLITE_OPEN_READWRITE,
                              nullptr),
              SQLITE_OK);
    // Exclusive locking mode keeps the lock of the first write until the connection closes.
    ASSERT_EQ(sqlite3_exec(holder,
                           "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; "
                           "INSERT INTO local_store VALUES ('held', 'yes'); COMMIT;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    {
        // The short timeout keeps the test from waiting long for a lock that is not released until
        // holder closes.
        auto store = open({.busyTimeout = 50ms});
        EXPECT_TRUE(store->openProblem().contains(QStringLiteral("in use")))
            << store->openProblem().toStdString();
        EXPECT_FALSE(store->persistent());
        EXPECT_TRUE(store->damagedFileKeptAt().isEmpty());
        EXPECT_TRUE(damagedCopies().isEmpty());
        // This goes to memory only; the en_US read at the end shows that it did not reach the
        // file.
        store->setValue(QStringLiteral("lang"), QStringLiteral("de_DE"));
    }
    sqlite3_close(holder);
    EXPECT_TRUE(damagedCopies().isEmpty());
    auto store = open();
    EXPECT_TRUE(store->openProblem().isEmpty()) << store->openProblem().toStdString();
    EXPECT_EQ(store->value(QStringLiteral("lang")), QStringLiteral("en_US"));
    EXPECT_EQ(store->value(QStringLiteral("held")), QStringLiteral("yes"));
}

// Tests run as root, where neither a read-only file nor a read-only folder stops a write; the
// option opens the file the way SQLite falls back to for a user who may only read it.
TEST_F(LocalStoreTest, AReadOnlyFileKeepsItsValuesAndSaysChangesCannotBeSaved) {
    saveOneValue();
    const QByteArray savedBytes = fileBytes();
    {
        auto store = open({.readOnly = true});
        EXPECT_EQ(store->value(QStringLiteral("lang")), QStringLiteral("en_US"));
        EXPECT_TRUE(store->openProblem().contains(QStringLiteral("cannot be saved")))
            << store->openProblem().toStdString();
        EXPECT_FALSE(store->persistent());
        EXPECT_FALSE(store->setValue(QStringLiteral("lang"), QStringLiteral("de_DE")));
        EXPECT_FALSE(store->remove(QStringLiteral("lang")));
        EXPECT_EQ(store->value(QStringLiteral("lang")), QStringLiteral("en_US"));
    }
    EXPECT_TRUE(damagedCopies().isEmpty());
    // Equal bytes show that neither opening the file nor the refused changes wrote to it.
    EXPECT_EQ(fileBytes(), savedBytes);
}

// The same through real permissions, where they stop writes (not for root).
TEST_F(LocalStoreTest, AReadOnlyFileOrFolderKeepsItsValues) {
    if (geteuid() == 0)
        GTEST_SKIP() << "root writes whatever the permissions say";
    const QString folder = QFileInfo(path).absolutePath();
    // A folder needs the execute bit to be entered; without it the file inside could not be opened
    // at all and the case would test something else.
    const auto readOnly = QFile::ReadOwner | QFile::ExeOwner;
    const struct {
        const char *what;
        QString target;
    } cases[] = {{"read-only file", path}, {"read-only folder", folder}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QDir(folder).removeRecursively();
        saveOneValue();
        const auto permissions = QFile::permissions(c.target);
        ASSERT_TRUE(QFile::setPermissions(c.target, readOnly));
        {
            auto store = open();
            EXPECT_EQ(store->value(QStringLiteral("lang")), QStringLiteral("en_US"));
            EXPECT_TRUE(store->openProblem().contains(QStringLiteral("cannot be saved")))
                << store->openProblem().toStdString();
            EXPECT_FALSE(store->setValue(QStringLiteral("lang"), QStringLiteral("de_DE")));
        }
        // Given back before the next round, which has to delete the folder.
        ASSERT_TRUE(QFile::setPermissions(c.target, permissions));
        EXPECT_TRUE(damagedCopies().isEmpty());
        EXPECT_EQ(open()->value(QStringLiteral("lang")), QStringLiteral("en_US"));
    }
}

TEST_F(LocalStoreTest, AWriteTheDiskRefusesLeavesTheSavedValue) {
    auto store = open();
    store->setValue(QStringLiteral("lang"), QStringLiteral("en_US"));
    store->setValue(QStringLiteral("color"), QStringLiteral("#fff"));

    // Covers the setValue and the remove that follow; the third write, fr_FR, goes through again.
    store->failNextWrites(2);
    EXPECT_FALSE(store->setValue(QStringLiteral("lang"), QStringLiteral("de_DE")));
    EXPECT_FALSE(store->remove(QStringLiteral("color")));
    // What the store reports is what the disk holds.
    EXPECT_EQ(store->value(QStringLiteral("lang")), QStringLiteral("en_US"));
    EXPECT_EQ(store->value(QStringLiteral("color")), QStringLiteral("#fff"));
    // A second store on the same path reads the file, not what the first one holds in memory.
    EXPECT_EQ(LocalStore(path).value(QStringLiteral("lang")), QStringLiteral("en_US"));

    EXPECT_TRUE(store->setValue(QStringLiteral("lang"), QStringLiteral("fr_FR")));
    EXPECT_EQ(LocalStore(path).value(QStringLiteral("lang")), QStringLiteral("fr_FR"));
}

// Whatever keeps a change from the file, the change is counted and the reason given, so that
// the person who made it can be told; saved values that could not be read are marked as such.
TEST_F(LocalStoreTest, EveryChangeTheFileDoesNotTakeIsCountedWithItsReason) {
    saveOneValue();
    const struct {
        const char *what;
        LocalStoreOptions options;
        bool heldByAnother;
        int failingWrites;
        const char *reason; // null: every change is saved
        bool savedValuesRead;
        int unsaved; // of the two changes below
    } cases[] = {
        {"a writable file", {}, false, 0, nullptr, true, 0},
        {"a file that can only be read", {.readOnly = true}, false, 0, "can only be read", true, 2},
        // The store starts empty in memory: there is no "lang" to remove.
        {"a file another program holds",
         {.busyTimeout = 50ms},
         true,
         0,
         "in use by another program",
         false,
         1},
        {"a disk that refuses writes", {}, false, 2, "could not be written", true, 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        sqlite3 *holder = nullptr;
        if (c.heldByAnother) {
            ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(path).constData(), &holder,
                                      SQLITE_OPEN_READWRITE, nullptr),
                      SQLITE_OK);
            // The DELETE matches no row; the transaction is there to take the exclusive lock,
            // which this locking mode keeps after the COMMIT.
            ASSERT_EQ(sqlite3_exec(holder,
                                   "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; "
                                   "DELETE FROM local_store WHERE key = 'none'; COMMIT;",
                                   nullptr, nullptr, nullptr),
                      SQLITE_OK);
        }
        {
            auto store = open(c.options);
            store->failNextWrites(c.failingWrites);
            QStringList told;
            store->setUnsavedChangeHandler([&told](const QString &reason) { told << reason; });
            EXPECT_EQ(store->savedValuesRead(), c.savedValuesRead);
            // Where the saved values were read, both changes count when refused, giving 2. In the
            // held case only the setValue counts, as removing a key that is not there changes
            // nothing.
            store->setValue(QStringLiteral("case"), QString::fromLatin1(c.what));
            store->remove(QStringLiteral("lang"));
            EXPECT_EQ(store->unsavedChanges(), c.unsaved);
            // Stops here on a mismatch, since told.last() needs an entry.
            ASSERT_EQ(told.size(), c.unsaved);
            if (c.reason) {
                EXPECT_TRUE(told.last().contains(QLatin1String(c.reason)))
                    << told.last().toStdString();
                EXPECT_EQ(store->lastUnsavedReason(), told.last());
            }
        }
        // SQLite accepts null here, for the cases without a holder. With one, the lock must be
        // released before the file is opened again below.
        sqlite3_close(holder);
        // Put back what a case that saved changed.
        open()->setValue(QStringLiteral("lang"), QStringLiteral("en_US"));
    }
}

TEST_F(LocalStoreTest, WithNoUsableFolderItWorksInMemoryAndSaysSo) {
    // The data folder's place is taken by a file: nothing can be created there.
    QFile blocker(dir.filePath(QStringLiteral("data")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    auto store = open();
    EXPECT_FALSE(store->persistent());
    EXPECT_FALSE(store->openProblem().isEmpty());
    // True means the value is kept for this run; persistent() tells that it is not saved.
    EXPECT_TRUE(store->setValue(QStringLiteral("lang"), QStringLiteral("en_US")));
    EXPECT_EQ(store->value(QStringLiteral("lang")), QStringLiteral("en_US"));
}

} // namespace
