#pragma once

#include "SqliteDatabase.h"

#include <QHash>
#include <QString>

#include <chrono>
#include <functional>
#include <optional>

namespace t3orb {

// How long opening the file, and each write, waits while another program (a backup tool, a
// second copy started by hand) holds it, before the store reports the file in use.
inline constexpr std::chrono::milliseconds StoreBusyTimeout{2000};

struct LocalStoreOptions {
    std::chrono::milliseconds busyTimeout = StoreBusyTimeout;
    // Open the file only for reading. SQLite falls back to this by itself for a file or folder
    // the user may not write; tests run as root, where read-only permissions stop nothing, and
    // reach that path through this option.
    bool readOnly = false;
};

// The program's only persistent state: string keys to string values (structured values as JSON
// text), kept in an SQLite file in the user's data folder. Reads come from an in-memory copy of
// the file: every write reaches the disk before the call returns, one that fails leaves the copy
// as it was (so both still agree), and a write that changes nothing does not touch the disk.
//
// A damaged file (not a database, malformed, failing its check) is renamed aside (never deleted)
// and a fresh one is started. A file another program holds, or one that cannot be opened at all,
// is left as it is and the store lives in memory for this run; a file that can only be read gives
// its values but takes no changes. Either way the program keeps working and `openProblem()` says
// what happened, so the user is told once.
class LocalStore {
public:
    explicit LocalStore(const QString &path, const LocalStoreOptions &options = {});

    // "<AppDataLocation>/local-store.sqlite"
    static QString defaultPath();
    // The lock file beside the store that the window holds while it runs and the command line
    // while it changes the mouse or the store, so that the two never write at once.
    static constexpr QLatin1StringView InstanceLockFileName{"instance.lock"};

    std::optional<QString> value(const QString &key) const;
    bool contains(const QString &key) const { return m_values.contains(key); }
    // False when the disk write failed (logged): the key keeps its saved value.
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
    // False when changes are not saved to the file: it is read-only, or the store lives in memory.
    bool persistent() const { return m_persistent; }
    // False when a file with saved values exists but could not be read (another program holds
    // it, or it cannot be opened): the store then starts empty, and that emptiness says nothing
    // about what the user saved.
    bool savedValuesRead() const { return m_savedValuesRead; }
    // When the file is not in use for this run, why not ("the settings file … can only be read"):
    // a clause for the user. Empty while the file is in use.
    QString fileNotUsedBecause() const { return m_notSavedBecause; }

    // Every change (setValue, remove) that did not reach the file counts here, with a sentence
    // for the user saying why: the disk or another program's lock refused it, the file can only
    // be read, or the store lives in memory. A refused write leaves the saved value; in memory
    // the change holds until the program ends.
    int unsavedChanges() const { return m_unsavedChanges; }
    QString lastUnsavedReason() const { return m_lastUnsavedReason; }
    // Called with that sentence for every such change, so the person who made it can be told.
    void setUnsavedChangeHandler(std::function<void(const QString &reason)> handler) {
        m_onUnsaved = std::move(handler);
    }

    // A seam for tests, like a failing device: the next `count` disk writes (setValue, remove)
    // fail as a full or failing disk would make them.
    void failNextWrites(int count) { m_failingWrites = count; }

private:
    std::optional<SqliteDatabase> openAndLoad(SqliteDatabase::Access access,
                                              SqliteDatabase::Problem *problem);
    bool openForReading(SqliteDatabase::Problem *problem);
    // Renames the file and its WAL companions aside; returns the new main file name.
    QString moveAside();
    bool startAfresh(const SqliteDatabase::Problem &damage);
    void noteReadOnly();
    void useMemory(const SqliteDatabase::Problem &problem);
    bool diskRefuses(QString *error);
    // Counts a change the file did not take; `writeError` is empty when the store never writes
    // to the file (in memory, read-only).
    void noteUnsaved(const QString &key, const QString &writeError);

    QString m_path;
    LocalStoreOptions m_options;
    QHash<QString, QString> m_values;
    std::optional<SqliteDatabase> m_db;
    QString m_openProblem;
    QString m_damagedCopy;
    bool m_persistent = true;
    bool m_savedValuesRead = true;
    // Why no change reaches the file at all, when none does.
    QString m_notSavedBecause;
    int m_unsavedChanges = 0;
    QString m_lastUnsavedReason;
    std::function<void(const QString &)> m_onUnsaved;
    int m_failingWrites = 0;
};

} // namespace t3orb
