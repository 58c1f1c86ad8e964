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
    enum class Access {
        ReadWrite, // creating the file if needed
        ReadOnly,  // as SQLite does by itself for a file it may not write
        // Read as the file lies, without the WAL companions that a read-only folder cannot take.
        // Sound only where nobody can write the file meanwhile.
        Snapshot,
    };
    struct OpenOptions {
        int busyTimeoutMs = 0; // how long a statement waits for another connection's lock
        Access access = Access::ReadWrite;
    };

    // Why a file could not be used. Only Damaged is a fault of the file itself.
    struct Problem {
        enum class Kind {
            Damaged, // not a database, malformed, or failing the integrity check
            InUse,   // another connection held the file past the busy time-out
            Other,   // anything else (no access, disk error …): the file may be fine
        };
        Kind kind = Kind::Other;
        QString text; // one line for the user and the log
    };

    // Opens and checks the file.
    static std::optional<SqliteDatabase> open(const QString &path, const OpenOptions &options,
                                              Problem *problem);
    // A database that lives in memory only: the last resort when no file can be used.
    static SqliteDatabase inMemory();

    SqliteDatabase(SqliteDatabase &&other) noexcept;
    SqliteDatabase &operator=(SqliteDatabase &&other) noexcept;
    SqliteDatabase(const SqliteDatabase &) = delete;
    SqliteDatabase &operator=(const SqliteDatabase &) = delete;
    ~SqliteDatabase();

    // True when every write will fail: the file, its folder or its WAL companions may not be
    // written, and SQLite opened it for reading without a word.
    bool readOnly() const { return m_readOnly; }

    // Every key and value, for the store's in-memory copy.
    bool readAll(QHash<QString, QString> *out, Problem *problem) const;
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
    bool m_readOnly = false;
};

} // namespace t3orb
