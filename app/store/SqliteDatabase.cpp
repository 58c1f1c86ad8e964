/*
 * Owns one SQLite connection with two prepared statements, an upsert and a delete on the table
 * local_store. open() works in a fixed order: connect, set the busy timeout, choose the journal
 * mode, check the file, make the table, prepare the statements and test whether writes are
 * refused. Failures while opening or loading are sorted by problemOf() into damaged, in use or
 * other, and the caller can choose its fallback by that kind. Afterwards readAll() loads the whole
 * table, while write() and remove() bind, run and reset their statement.
 */
#include "SqliteDatabase.h"

#include <QFile>
#include <QUrl>

#include <sqlite3.h>

#include <utility>

namespace t3orb {

namespace {

using Problem = SqliteDatabase::Problem;

// SQLite puts the primary code in the low byte and details above it. SQLITE_BUSY_SNAPSHOT, for
// example, is 517, and 517 & 0xFF is 5, SQLITE_BUSY, so it counts as InUse.
Problem problemOf(int resultCode, const QString &text) {
    switch (resultCode & 0xFF) { // the primary code of an extended one
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return {Problem::Kind::Damaged, text};
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return {Problem::Kind::InUse, text};
    default:
        return {Problem::Kind::Other, text};
    }
}

// Reads the connection's latest error message, so call it before another SQLite call on `db` can
// replace that message. The handle is null when SQLite could not allocate it.
Problem problemOf(sqlite3 *db, int resultCode) {
    return problemOf(resultCode, QString::fromUtf8(db ? sqlite3_errmsg(db) : "out of memory"));
}

// `problem` may be null when the caller wants no report. SQLite allocates `message`, which must be
// released with sqlite3_free(); that accepts null too.
bool exec(sqlite3 *db, const char *sql, Problem *problem) {
    char *message = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &message);
    if (rc == SQLITE_OK)
        return true;
    if (problem)
        *problem = problemOf(rc, QString::fromUtf8(message ? message : sqlite3_errmsg(db)));
    sqlite3_free(message);
    return false;
}

// The check's report starts with a header ("*** in database main ***") that tells the user
// nothing; the first finding after it does.
QString firstFinding(const QString &report) {
    // For "*** in database main ***" followed by a line about a page, the second line is returned.
    // A report of headers alone gives an empty string.
    const QStringList lines = report.split(u'\n', Qt::SkipEmptyParts);
    for (const QString &line : lines) {
        const QString trimmed = line.trimmed();
        if (!(trimmed.startsWith(QLatin1String("*** ")) && trimmed.endsWith(QLatin1String(" ***"))))
            return trimmed;
    }
    return {};
}

// quick_check reads every page of the (small) file; it is what notices a damaged file before
// a later write would fail halfway. Its findings come as rows of text, "ok" when there are none.
bool passesQuickCheck(sqlite3 *db, Problem *problem) {
    sqlite3_stmt *statement = nullptr;
    int rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &statement, nullptr);
    if (rc != SQLITE_OK) {
        *problem = problemOf(db, rc);
        return false;
    }
    QString finding;
    bool ok = false;
    // Ends at "ok" or at the first row with a real finding, leaving rc at SQLITE_ROW; rows holding
    // only a header are passed over. One finding is enough to call the file damaged.
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(statement, 0));
        if (text && qstrcmp(text, "ok") == 0) {
            ok = true;
            break;
        }
        finding = firstFinding(QString::fromUtf8(text));
        if (!finding.isEmpty())
            break;
    }
    // SQLITE_ROW or SQLITE_DONE means the check itself ran, so a missing "ok" is damage. Any other
    // code is a failure to run it, such as a lock held elsewhere, and must keep its own kind so
    // that a file in use is not replaced as damaged.
    if (!ok && (rc == SQLITE_ROW || rc == SQLITE_DONE))
        *problem = {Problem::Kind::Damaged,
                    finding.isEmpty() ? QStringLiteral("integrity check failed") : finding};
    else if (!ok)
        *problem = problemOf(db, rc);
    // Comes after problemOf(), which still needs the error of the failed step.
    sqlite3_finalize(statement);
    return ok;
}

// sqlite3_db_readonly misses a file whose folder or WAL companions may not be written: SQLite
// then reads it and refuses every write. Only starting a write tells; a file another connection
// is writing cannot be told apart and counts as writable.
bool refusesWrites(sqlite3 *db) {
    if (sqlite3_db_readonly(db, "main") == 1)
        return true;
    // IMMEDIATE asks for the write lock at once, where a plain BEGIN would put it off until the
    // first write. The rollback gives the lock back without changing anything.
    const int rc = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK)
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return (rc & 0xFF) == SQLITE_READONLY;
}

// The length is asked for after the data, the order SQLite advises, and passing it on keeps text
// that contains a null character whole.
QString columnText(sqlite3_stmt *statement, int column) {
    const auto *data = static_cast<const char *>(sqlite3_column_blob(statement, column));
    return QString::fromUtf8(data, sqlite3_column_bytes(statement, column));
}

// SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because `utf8` is gone when this
// returns. An empty text still has a non-null pointer, so it is bound as empty text and not as
// NULL, which the table refuses.
bool bindText(sqlite3_stmt *statement, int index, const QString &text) {
    const QByteArray utf8 = text.toUtf8();
    return sqlite3_bind_text64(statement, index, utf8.constData(), quint64(utf8.size()),
                               SQLITE_TRANSIENT, SQLITE_UTF8) == SQLITE_OK;
}

bool runPrepared(sqlite3 *db, sqlite3_stmt *statement, QString *error) {
    const int rc = sqlite3_step(statement);
    // A statement must be reset before it can be bound again. Clearing the bindings also frees the
    // copies of key and value; the error message of a failed step can still be read below.
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    if (rc == SQLITE_DONE)
        return true;
    if (error)
        *error = QString::fromUtf8(sqlite3_errmsg(db));
    return false;
}

} // namespace

std::optional<SqliteDatabase> SqliteDatabase::open(const QString &path, const OpenOptions &options,
                                                   Problem *problem) {
    sqlite3 *db = nullptr;
    QByteArray name = QFile::encodeName(path);
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    if (options.access == Access::ReadOnly) {
        // Without the create flag a missing file is an error instead of a new empty database.
        flags = SQLITE_OPEN_READONLY;
    } else if (options.access == Access::Snapshot) {
        // Percent-encoded, so that no character of the path can add a parameter of its own.
        name = QUrl::fromLocalFile(path).toEncoded() + "?immutable=1";
        // The URI flag is what makes SQLite read the name as a URI; without it the parameter would
        // be part of the file name. With immutable=1 SQLite takes no locks and looks for no
        // changes, so this access suits only a file that nobody writes meanwhile.
        flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_URI;
    }
    const int rc = sqlite3_open_v2(name.constData(), &db, flags, nullptr);
    // Takes ownership before rc is checked, because SQLite usually hands out a handle even when
    // opening fails, and that handle must be closed too.
    SqliteDatabase database(db);
    if (rc != SQLITE_OK) {
        *problem = problemOf(db, rc);
        return std::nullopt;
    }
    // Set before the first statement, so that the journal mode change and the check already wait
    // for another program's lock.
    sqlite3_busy_timeout(db, options.busyTimeoutMs);
    // A read-only file keeps the journal mode it has and must already hold the table.
    const bool writable = sqlite3_db_readonly(db, "main") != 1;
    // synchronous=FULL: a committed write survives a power cut, not just a crash.
    if ((writable && (!exec(db, "PRAGMA journal_mode=WAL", problem) ||
                      !exec(db, "PRAGMA synchronous=FULL", problem))) ||
        !passesQuickCheck(db, problem) ||
        (writable && !exec(db,
                           "CREATE TABLE IF NOT EXISTS local_store ("
                           "key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL) WITHOUT ROWID",
                           problem)))
        return std::nullopt;
    QString error;
    // Preparing also proves that the table and its columns exist, which matters for a read-only
    // file, where nothing creates them.
    if (!database.prepareStatements(&error)) {
        *problem = problemOf(sqlite3_errcode(db), error);
        return std::nullopt;
    }
    database.m_readOnly = refusesWrites(db);
    return database;
}

// Needs no journal mode or check, as there is no file behind it; the rows vanish with the
// connection.
SqliteDatabase SqliteDatabase::inMemory() {
    sqlite3 *db = nullptr;
    sqlite3_open(":memory:", &db);
    SqliteDatabase database(db);
    exec(db, "CREATE TABLE local_store (key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL)",
         nullptr);
    database.prepareStatements(nullptr);
    return database;
}

// The source is left with null handles, so its destructor has nothing to release.
SqliteDatabase::SqliteDatabase(SqliteDatabase &&other) noexcept
    : m_db(std::exchange(other.m_db, nullptr)), m_write(std::exchange(other.m_write, nullptr)),
      m_remove(std::exchange(other.m_remove, nullptr)), m_readOnly(other.m_readOnly) {}

SqliteDatabase &SqliteDatabase::operator=(SqliteDatabase &&other) noexcept {
    if (this != &other) {
        // Releases the handles held so far, which would otherwise leak when they are overwritten.
        close();
        m_db = std::exchange(other.m_db, nullptr);
        m_write = std::exchange(other.m_write, nullptr);
        m_remove = std::exchange(other.m_remove, nullptr);
        m_readOnly = other.m_readOnly;
    }
    return *this;
}

SqliteDatabase::~SqliteDatabase() {
    close();
}

// Statements go before the connection they belong to. The SQLite calls accept null, so closing a
// moved-from or already closed object does nothing.
void SqliteDatabase::close() {
    sqlite3_finalize(m_write);
    sqlite3_finalize(m_remove);
    sqlite3_close_v2(m_db);
    m_write = m_remove = nullptr;
    m_db = nullptr;
}

// The upsert lets write() serve new and existing keys alike. If the first prepare fails the second
// is skipped, so lastError() describes the one that failed.
bool SqliteDatabase::prepareStatements(QString *error) {
    const bool ok =
        sqlite3_prepare_v3(m_db,
                           "INSERT INTO local_store (key, value) VALUES (?1, ?2) "
                           "ON CONFLICT (key) DO UPDATE SET value = excluded.value",
                           -1, SQLITE_PREPARE_PERSISTENT, &m_write, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v3(m_db, "DELETE FROM local_store WHERE key = ?1", -1,
                           SQLITE_PREPARE_PERSISTENT, &m_remove, nullptr) == SQLITE_OK;
    if (!ok && error)
        *error = lastError();
    return ok;
}

QString SqliteDatabase::lastError() const {
    return QString::fromUtf8(sqlite3_errmsg(m_db));
}

// Adds to `out` without clearing it, and rows read before a failure stay in it, so its content
// counts only when this returns true.
bool SqliteDatabase::readAll(QHash<QString, QString> *out, Problem *problem) const {
    sqlite3_stmt *statement = nullptr;
    int rc =
        sqlite3_prepare_v2(m_db, "SELECT key, value FROM local_store", -1, &statement, nullptr);
    if (rc != SQLITE_OK) {
        *problem = problemOf(m_db, rc);
        return false;
    }
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW)
        out->insert(columnText(statement, 0), columnText(statement, 1));
    if (rc != SQLITE_DONE)
        *problem = problemOf(m_db, rc);
    sqlite3_finalize(statement);
    return rc == SQLITE_DONE;
}

bool SqliteDatabase::write(const QString &key, const QString &value, QString *error) {
    if (!bindText(m_write, 1, key) || !bindText(m_write, 2, value)) {
        *error = lastError();
        // The key may be bound already when binding the value fails; it must not linger in the
        // statement.
        sqlite3_clear_bindings(m_write);
        return false;
    }
    return runPrepared(m_db, m_write, error);
}

bool SqliteDatabase::remove(const QString &key, QString *error) {
    if (!bindText(m_remove, 1, key)) {
        *error = lastError();
        return false;
    }
    return runPrepared(m_db, m_remove, error);
}

} // namespace t3orb
