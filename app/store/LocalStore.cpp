/*
 * Keeps string settings in a hash that answers reads and in an SQLite database that takes each
 * change first. The constructor decides how the file is used: it tries to open it for writing and,
 * depending on the problem, starts a new file, settles for reading only, or falls back to a
 * database in memory. m_db holds a database after each outcome, so later calls write without
 * asking which one it was; m_persistent and m_notSavedBecause tell noteUnsaved() what to report.
 * setValue() and remove() change the database before the hash, so a refused write leaves both the
 * same.
 */
#include "LocalStore.h"

#include "StoreLogging.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace t3orb {

namespace {
// SQLite keeps uncommitted and not yet checkpointed pages beside the main file.
const QStringList CompanionSuffixes{QString(), QStringLiteral("-wal"), QStringLiteral("-shm")};
} // namespace

// Qt builds this folder from the organization and application names, so both must be set before
// the call or the path changes.
QString LocalStore::defaultPath() {
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
           QStringLiteral("/local-store.sqlite");
}

LocalStore::LocalStore(const QString &path, const LocalStoreOptions &options)
    : m_path(path), m_options(options) {
    using Kind = SqliteDatabase::Problem::Kind;
    // Each failed open through this variable overwrites it, so the read-only attempts below
    // replace the reason the write attempt gave. startAfresh() keeps a problem of its own, so
    // after it fails this one still describes the damage.
    SqliteDatabase::Problem problem;
    if (!m_options.readOnly) {
        m_db = openAndLoad(SqliteDatabase::Access::ReadWrite, &problem);
        if (m_db) {
            noteReadOnly(); // SQLite opens a file it may not write read-only without a word
            return;
        }
        qCWarning(lcStore).noquote()
            << "cannot use the local store" << m_path << ":" << problem.text;
        if (problem.kind == Kind::Damaged && startAfresh(problem))
            return;
        if (problem.kind != Kind::Other) {
            // Damaged but not replaceable, or held by another program: the file stays as it is.
            useMemory(problem);
            return;
        }
    }
    // Neither damaged nor held: the file may still be readable where it cannot be written.
    if (QFileInfo::exists(m_path) && openForReading(&problem)) {
        noteReadOnly();
        return;
    }
    useMemory(problem);
}

// Leaves m_db empty when both attempts fail, and `problem` then tells of the last one. A file that
// is damaged or in use gets no snapshot attempt, since only Kind::Other leads there.
bool LocalStore::openForReading(SqliteDatabase::Problem *problem) {
    m_db = openAndLoad(SqliteDatabase::Access::ReadOnly, problem);
    // A read-only folder cannot take the WAL companions that SQLite needs even for reading. No
    // one can write the file in WAL mode there either, and without a WAL file beside it the file
    // as it lies holds every saved value.
    if (!m_db && problem->kind == SqliteDatabase::Problem::Kind::Other &&
        !QFileInfo::exists(m_path + QStringLiteral("-wal")))
        m_db = openAndLoad(SqliteDatabase::Access::Snapshot, problem);
    if (!m_db)
        qCWarning(lcStore).noquote()
            << "cannot read the local store" << m_path << ":" << problem->text;
    return m_db.has_value();
}

// Opens the file and loads it as one step: m_values is replaced only after both have succeeded, so
// a failed attempt leaves nothing half loaded. The folder is made for ReadWrite alone, because
// only that access may create the file.
std::optional<SqliteDatabase> LocalStore::openAndLoad(SqliteDatabase::Access access,
                                                      SqliteDatabase::Problem *problem) {
    const QString folder = QFileInfo(m_path).absolutePath();
    if (access == SqliteDatabase::Access::ReadWrite && !QDir().mkpath(folder)) {
        *problem = {SqliteDatabase::Problem::Kind::Other,
                    QStringLiteral("cannot create the folder %1").arg(folder)};
        return std::nullopt;
    }
    const SqliteDatabase::OpenOptions options{static_cast<int>(m_options.busyTimeout.count()),
                                              access};
    auto db = SqliteDatabase::open(m_path, options, problem);
    if (!db)
        return std::nullopt;
    // readAll() may have inserted some rows before it fails, so it fills a local hash first.
    QHash<QString, QString> values;
    if (!db->readAll(&values, problem))
        return std::nullopt;
    m_values = std::move(values);
    return db;
}

// The damaged file has to be moved before the second open: with the path free, ReadWrite creates
// an empty database there. On success m_persistent stays true, so the user gets a message but
// later changes count as saved.
bool LocalStore::startAfresh(const SqliteDatabase::Problem &damage) {
    if (!QFileInfo::exists(m_path))
        return false;
    m_damagedCopy = moveAside();
    if (m_damagedCopy.isEmpty())
        return false;
    SqliteDatabase::Problem problem;
    m_db = openAndLoad(SqliteDatabase::Access::ReadWrite, &problem);
    if (!m_db) {
        qCWarning(lcStore).noquote()
            << "cannot start a new local store" << m_path << ":" << problem.text;
        return false;
    }
    // Both values go in through one arg() call, so a "%1" or "%2" inside the error text or the
    // path is not taken for a placeholder.
    m_openProblem = QStringLiteral("The saved settings file could not be read (%1). "
                                   "It was kept as %2 and new settings were started.")
                        .arg(damage.text, QDir::toNativeSeparators(m_damagedCopy));
    qCWarning(lcStore).noquote() << "kept the damaged file as" << m_damagedCopy;
    return true;
}

// Needs an open m_db. The loaded values stay in use, and SQLite itself refuses later writes, so
// setValue() and remove() return false here, whereas with the memory database they succeed and are
// only counted as unsaved.
void LocalStore::noteReadOnly() {
    if (!m_db->readOnly())
        return;
    m_persistent = false;
    m_notSavedBecause = QStringLiteral("the settings file %1 can only be read")
                            .arg(QDir::toNativeSeparators(m_path));
    m_openProblem = QStringLiteral("The settings file %1 can only be read: the saved settings "
                                   "are used, but changes made now cannot be saved.")
                        .arg(QDir::toNativeSeparators(m_path));
    qCWarning(lcStore).noquote() << "the local store" << m_path << "is read-only";
}

void LocalStore::useMemory(const SqliteDatabase::Problem &problem) {
    // The new database starts empty, and the hash must match it.
    m_values.clear();
    m_db = SqliteDatabase::inMemory();
    m_persistent = false;
    m_savedValuesRead = !QFileInfo::exists(m_path);
    const QString file = QDir::toNativeSeparators(m_path);
    // Two texts with different lives: this clause is given again as the reason for each unsaved
    // change, while m_openProblem is the full sentence about the opening.
    m_notSavedBecause =
        problem.kind == SqliteDatabase::Problem::Kind::InUse
            ? QStringLiteral("the settings file %1 is in use by another program").arg(file)
            : QStringLiteral("the settings file %1 cannot be used (%2)").arg(file, problem.text);
    if (problem.kind == SqliteDatabase::Problem::Kind::InUse)
        m_openProblem = QStringLiteral("The settings file %1 is in use by another program, so the "
                                       "saved settings cannot be read now. Changes made now will "
                                       "not be kept after the program ends.")
                            .arg(file);
    else
        m_openProblem = QStringLiteral("The settings file %1 cannot be used (%2). Changes made "
                                       "now will not be kept after the program ends.")
                            .arg(file, problem.text);
    qCWarning(lcStore).noquote() << "working without a settings file:" << problem.text;
}

// Companions take the new base name plus their own suffix, because SQLite finds a WAL by the name
// of its main file. The main file comes first in the list: if it cannot be moved, nothing has
// been, and the empty result says so. A companion that cannot be moved is only logged.
QString LocalStore::moveAside() {
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString base = m_path + QStringLiteral(".damaged-") + stamp;
    // A second damaged file within the same second gets "-2" after the stamp, the next "-3", so an
    // earlier copy is not overwritten.
    for (int n = 2; QFileInfo::exists(base); ++n)
        base = m_path + QStringLiteral(".damaged-%1-%2").arg(stamp).arg(n);
    for (const QString &suffix : CompanionSuffixes) {
        const QString from = m_path + suffix;
        if (!QFileInfo::exists(from))
            continue;
        if (!QFile::rename(from, base + suffix)) {
            qCWarning(lcStore).noquote() << "cannot move" << from << "aside";
            if (suffix.isEmpty())
                return {};
        }
    }
    return base;
}

std::optional<QString> LocalStore::value(const QString &key) const {
    const auto it = m_values.constFind(key);
    if (it == m_values.constEnd())
        return std::nullopt;
    return *it;
}

// Uses up one count per attempted write: after failNextWrites(2) two attempts fail and the third
// reaches the database. Calls that change nothing return earlier and use up none.
bool LocalStore::diskRefuses(QString *error) {
    if (m_failingWrites <= 0)
        return false;
    --m_failingWrites;
    *error = QStringLiteral("the disk refused the write");
    return true;
}

// Setting the value a key already has succeeds without a write, even when the file is read-only,
// and is not counted as unsaved.
bool LocalStore::setValue(const QString &key, const QString &value) {
    const auto it = m_values.constFind(key);
    if (it != m_values.constEnd() && *it == value)
        return true;
    QString error;
    if (diskRefuses(&error) || !m_db->write(key, value, &error)) {
        qCWarning(lcStore).noquote() << "cannot save" << key << ":" << error;
        noteUnsaved(key, error);
        return false;
    }
    m_values.insert(key, value);
    // Reached without persistence only when the memory database took the change: it holds for this
    // run and the call returns true, but it still counts as unsaved.
    if (!m_persistent)
        noteUnsaved(key, QString());
    return true;
}

// Removing an absent key is a success. The hash entry goes only after the database has deleted its
// row.
bool LocalStore::remove(const QString &key) {
    if (!m_values.contains(key))
        return true;
    QString error;
    if (diskRefuses(&error) || !m_db->remove(key, &error)) {
        qCWarning(lcStore).noquote() << "cannot remove" << key << ":" << error;
        noteUnsaved(key, error);
        return false;
    }
    m_values.remove(key);
    if (!m_persistent)
        noteUnsaved(key, QString());
    return true;
}

// A reason that holds for the whole run wins over `writeError`. The counter and the last reason
// are updated before the handler runs, so the handler can already read both.
void LocalStore::noteUnsaved(const QString &key, const QString &writeError) {
    const QString reason = !m_notSavedBecause.isEmpty()
                               ? m_notSavedBecause
                               : QStringLiteral("the settings file %1 could not be written (%2)")
                                     .arg(QDir::toNativeSeparators(m_path), writeError);
    ++m_unsavedChanges;
    m_lastUnsavedReason = reason;
    qCInfo(lcStore).noquote() << "change of" << key << "not saved:" << reason;
    if (m_onUnsaved)
        m_onUnsaved(reason);
}

// For key "a" the names tried are "a_unreadable", "a_unreadable_2", "a_unreadable_3" and so on,
// each built from `base` so that numbers do not pile up. The search stops at a free name or at one
// holding the same text, so keeping the same text again adds no second copy.
QString LocalStore::keepUnreadable(const QString &key, const QString &text) {
    const QString base = key + QStringLiteral("_unreadable");
    QString target = base;
    for (int n = 2;; ++n) {
        const auto kept = value(target);
        if (!kept || *kept == text)
            break;
        target = base + QStringLiteral("_%1").arg(n);
    }
    setValue(target, text);
    return target;
}

} // namespace t3orb
