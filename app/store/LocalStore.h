#pragma once

#include "SqliteDatabase.h"

#include <QHash>
#include <QString>

#include <optional>

namespace t3orb {

// The program's only persistent state: string keys to string values (structured values as JSON
// text), kept in an SQLite file in the user's data folder. Reads come from an in-memory copy;
// every write reaches the disk before the call returns, and a write that changes nothing does
// not touch the disk.
//
// A file that cannot be opened or fails its check is renamed aside (never deleted) and a fresh
// one is started; if not even that works, the store lives in memory for this run. Either way the
// program keeps working and `openProblem()` says what happened, so the user is told once.
class LocalStore {
public:
    explicit LocalStore(const QString &path);

    // "<AppDataLocation>/local-store.sqlite"
    static QString defaultPath();

    std::optional<QString> value(const QString &key) const;
    bool contains(const QString &key) const { return m_values.contains(key); }
    // False when the disk write failed: the value then holds for this run only (logged).
    bool setValue(const QString &key, const QString &value);
    bool remove(const QString &key);
    // Keeps a stored text that could not be read under key + "_unreadable" (numbered when an
    // earlier, different text is already kept there), so nothing the user made is lost when the
    // key is later written anew. Returns the key used.
    QString keepUnreadable(const QString &key, const QString &text);

    QString path() const { return m_path; }
    // Empty when the file opened cleanly; otherwise a sentence for the user.
    QString openProblem() const { return m_openProblem; }
    // Where a damaged file was moved to, empty when none was.
    QString damagedFileKeptAt() const { return m_damagedCopy; }
    bool persistent() const { return m_persistent; }

private:
    std::optional<SqliteDatabase> openAndLoad(QString *error);
    // Renames the file and its WAL companions aside; returns the new main file name.
    QString moveAside();

    QString m_path;
    QHash<QString, QString> m_values;
    std::optional<SqliteDatabase> m_db;
    QString m_openProblem;
    QString m_damagedCopy;
    bool m_persistent = true;
};

} // namespace t3orb
