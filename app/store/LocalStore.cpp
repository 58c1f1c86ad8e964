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

QString LocalStore::defaultPath() {
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
           QStringLiteral("/local-store.sqlite");
}

LocalStore::LocalStore(const QString &path) : m_path(path) {
    QString error;
    m_db = openAndLoad(&error);
    if (m_db)
        return;

    qCWarning(lcStore).noquote() << "cannot use the local store" << m_path << ":" << error;
    if (QFileInfo::exists(m_path)) {
        m_damagedCopy = moveAside();
        if (!m_damagedCopy.isEmpty()) {
            m_db = openAndLoad(&error);
            if (m_db) {
                m_openProblem =
                    QStringLiteral("The saved settings file could not be read (%1). "
                                   "It was kept as %2 and new settings were started.")
                        .arg(error.section(u'\n', 0, 0), QDir::toNativeSeparators(m_damagedCopy));
                qCWarning(lcStore).noquote() << "kept the damaged file as" << m_damagedCopy;
                return;
            }
        }
    }
    // No file can be used: keep working in memory and tell the user that nothing will be kept.
    m_values.clear();
    m_db = SqliteDatabase::inMemory();
    m_persistent = false;
    m_openProblem = QStringLiteral("The settings file %1 cannot be used (%2). Changes made now "
                                   "will not be kept after the program ends.")
                        .arg(QDir::toNativeSeparators(m_path), error);
    qCWarning(lcStore).noquote() << "working without a settings file:" << error;
}

std::optional<SqliteDatabase> LocalStore::openAndLoad(QString *error) {
    const QString folder = QFileInfo(m_path).absolutePath();
    if (!QDir().mkpath(folder)) {
        *error = QStringLiteral("cannot create the folder %1").arg(folder);
        return std::nullopt;
    }
    auto db = SqliteDatabase::open(m_path, error);
    if (!db)
        return std::nullopt;
    m_values.clear();
    if (!db->readAll(&m_values, error))
        return std::nullopt;
    return db;
}

QString LocalStore::moveAside() {
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString base = m_path + QStringLiteral(".damaged-") + stamp;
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

bool LocalStore::setValue(const QString &key, const QString &value) {
    const auto it = m_values.constFind(key);
    if (it != m_values.constEnd() && *it == value)
        return true;
    m_values.insert(key, value);
    QString error;
    if (m_db->write(key, value, &error))
        return true;
    qCWarning(lcStore).noquote() << "cannot save" << key << ":" << error;
    return false;
}

bool LocalStore::remove(const QString &key) {
    if (!m_values.remove(key))
        return true;
    QString error;
    if (m_db->remove(key, &error))
        return true;
    qCWarning(lcStore).noquote() << "cannot remove" << key << ":" << error;
    return false;
}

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
