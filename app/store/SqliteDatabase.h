#pragma once

#include <QHash>
#include <QString>

#include <optional>

struct sqlite3;
struct sqlite3_stmt;

namespace t3orb {

// One SQLite file holding a single key/value table, opened in WAL mode. Every statement runs in
// autocommit mode, so a write is on disk when the call returns. Keys and values only ever travel
// as bound parameters.
class SqliteDatabase {
public:
    // Opens (creating if needed) and checks the file. Empty optional with `error` set when the
    // file cannot be opened, is not a database, or fails the integrity check.
    static std::optional<SqliteDatabase> open(const QString &path, QString *error);
    // A database that lives in memory only: the last resort when no file can be used.
    static SqliteDatabase inMemory();

    SqliteDatabase(SqliteDatabase &&other) noexcept;
    SqliteDatabase &operator=(SqliteDatabase &&other) noexcept;
    SqliteDatabase(const SqliteDatabase &) = delete;
    SqliteDatabase &operator=(const SqliteDatabase &) = delete;
    ~SqliteDatabase();

    // Every key and value, for the store's in-memory copy.
    bool readAll(QHash<QString, QString> *out, QString *error) const;
    bool write(const QString &key, const QString &value, QString *error);
    bool remove(const QString &key, QString *error);

private:
    explicit SqliteDatabase(sqlite3 *db) : m_db(db) {}
    bool prepareStatements(QString *error);
    QString lastError() const;
    void close();

    sqlite3 *m_db = nullptr;
    sqlite3_stmt *m_write = nullptr;
    sqlite3_stmt *m_remove = nullptr;
};

} // namespace t3orb
