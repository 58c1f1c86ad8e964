#include "SqliteDatabase.h"

#include <QFile>

#include <sqlite3.h>

#include <utility>

namespace t3orb {

namespace {

// How long a write waits when another process (a second copy started by hand, a backup tool)
// holds the file, before it reports failure.
constexpr int BusyTimeoutMs = 2000;

bool exec(sqlite3 *db, const char *sql, QString *error) {
    char *message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK)
        return true;
    if (error)
        *error = QString::fromUtf8(message ? message : sqlite3_errmsg(db));
    sqlite3_free(message);
    return false;
}

// quick_check reads every page of the (small) file; it is what notices a damaged file before
// a later write would fail halfway.
bool passesQuickCheck(sqlite3 *db, QString *error) {
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &statement, nullptr) != SQLITE_OK) {
        *error = QString::fromUtf8(sqlite3_errmsg(db));
        return false;
    }
    bool ok = false;
    if (sqlite3_step(statement) == SQLITE_ROW) {
        const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(statement, 0));
        ok = text && qstrcmp(text, "ok") == 0;
        if (!ok)
            *error = QString::fromUtf8(text ? text : "integrity check failed");
    } else {
        *error = QString::fromUtf8(sqlite3_errmsg(db));
    }
    sqlite3_finalize(statement);
    return ok;
}

QString columnText(sqlite3_stmt *statement, int column) {
    const auto *data = static_cast<const char *>(sqlite3_column_blob(statement, column));
    return QString::fromUtf8(data, sqlite3_column_bytes(statement, column));
}

bool bindText(sqlite3_stmt *statement, int index, const QString &text) {
    const QByteArray utf8 = text.toUtf8();
    return sqlite3_bind_text64(statement, index, utf8.constData(), quint64(utf8.size()),
                               SQLITE_TRANSIENT, SQLITE_UTF8) == SQLITE_OK;
}

bool runPrepared(sqlite3 *db, sqlite3_stmt *statement, QString *error) {
    const int rc = sqlite3_step(statement);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    if (rc == SQLITE_DONE)
        return true;
    if (error)
        *error = QString::fromUtf8(sqlite3_errmsg(db));
    return false;
}

} // namespace

std::optional<SqliteDatabase> SqliteDatabase::open(const QString &path, QString *error) {
    sqlite3 *db = nullptr;
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    SqliteDatabase database(db);
    if (rc != SQLITE_OK) {
        *error = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("out of memory");
        return std::nullopt;
    }
    sqlite3_busy_timeout(db, BusyTimeoutMs);
    // synchronous=FULL: a committed write survives a power cut, not just a crash.
    if (!exec(db, "PRAGMA journal_mode=WAL", error) ||
        !exec(db, "PRAGMA synchronous=FULL", error) || !passesQuickCheck(db, error) ||
        !exec(db,
              "CREATE TABLE IF NOT EXISTS local_store ("
              "key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL) WITHOUT ROWID",
              error) ||
        !database.prepareStatements(error))
        return std::nullopt;
    return database;
}

SqliteDatabase SqliteDatabase::inMemory() {
    sqlite3 *db = nullptr;
    sqlite3_open(":memory:", &db);
    SqliteDatabase database(db);
    exec(db, "CREATE TABLE local_store (key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL)",
         nullptr);
    database.prepareStatements(nullptr);
    return database;
}

SqliteDatabase::SqliteDatabase(SqliteDatabase &&other) noexcept
    : m_db(std::exchange(other.m_db, nullptr)), m_write(std::exchange(other.m_write, nullptr)),
      m_remove(std::exchange(other.m_remove, nullptr)) {}

SqliteDatabase &SqliteDatabase::operator=(SqliteDatabase &&other) noexcept {
    if (this != &other) {
        close();
        m_db = std::exchange(other.m_db, nullptr);
        m_write = std::exchange(other.m_write, nullptr);
        m_remove = std::exchange(other.m_remove, nullptr);
    }
    return *this;
}

SqliteDatabase::~SqliteDatabase() {
    close();
}

void SqliteDatabase::close() {
    sqlite3_finalize(m_write);
    sqlite3_finalize(m_remove);
    sqlite3_close_v2(m_db);
    m_write = m_remove = nullptr;
    m_db = nullptr;
}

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

bool SqliteDatabase::readAll(QHash<QString, QString> *out, QString *error) const {
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v2(m_db, "SELECT key, value FROM local_store", -1, &statement, nullptr) !=
        SQLITE_OK) {
        *error = lastError();
        return false;
    }
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW)
        out->insert(columnText(statement, 0), columnText(statement, 1));
    sqlite3_finalize(statement);
    if (rc != SQLITE_DONE) {
        *error = lastError();
        return false;
    }
    return true;
}

bool SqliteDatabase::write(const QString &key, const QString &value, QString *error) {
    if (!bindText(m_write, 1, key) || !bindText(m_write, 2, value)) {
        *error = lastError();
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
