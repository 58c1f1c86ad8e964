/*
 * Keeps a list of display rows in step with the profile store and carries out what the panel's
 * buttons ask for. Changes go to the store, and its profilesChanged signal leads back to refresh,
 * which rebuilds the rows and emits changed; the operations do not edit m_rows themselves. A row's
 * position is the profile's position in the store, and position 0 is the onboard profile, which
 * can be neither renamed nor deleted. Names are stored as they are and translated only for the
 * rows, so a language change needs a rebuild too.
 */
#include "ProfilePanelModel.h"

#include "SwitchProfile.h"
#include "context/DeviceContext.h"
#include "i18n/Translator.h"
#include "profiles/ProfileRecord.h"
#include "profiles/ProfileStore.h"
#include "profiles/ProfilesLogging.h"

#include <nlohmann/json.hpp>

#include <QSet>

namespace t3orb {

namespace {

// Names older versions gave the onboard profile in the mouse's own language; they are shown as
// the onboard profile of the current language instead.
const QSet<QString> &oldOnboardNames() {
    // Names are matched as whole strings, so each entry must stay letter for letter as it is,
    // including the full stop that ends one of them.
    static const QSet<QString> names{
        QStringLiteral("板载配置"),
        QStringLiteral("Встроеная конфигурация"),
        QStringLiteral("Konfiguracja pokładowa."),
        QStringLiteral("온보드 구성"),
        QStringLiteral("オンボード設定"),
        QStringLiteral("Configuration intégrée"),
        QStringLiteral("Configuración integrada"),
        QStringLiteral("Onboard configuration"),
        QStringLiteral("Onboard-Konfiguration"),
    };
    return names;
}

} // namespace

ProfilePanelModel::ProfilePanelModel(DeviceContext &context, QObject *parent)
    : QObject(parent), m_context(context) {
    connect(&context.profile(), &ProfileStore::profilesChanged, this, &ProfilePanelModel::refresh);
    connect(&context, &DeviceContext::deviceNameChanged, this, &ProfilePanelModel::changed);
    // A switch from anywhere (a row, the tray, the program in front) makes the rows wait.
    connect(&context, &DeviceContext::profileSwitchRunningChanged, this,
            &ProfilePanelModel::changed);
    connect(&context.translator(), &Translator::languageChanged, this, [this] {
        // Rows hold translated text, so they are rebuilt even when normalizeNames finds nothing to
        // rename and leaves the store alone.
        normalizeNames();
        refresh();
    });
    refresh();
}

ProfilePanelModel::~ProfilePanelModel() = default;

QString ProfilePanelModel::title() const {
    return m_context.deviceName().isEmpty() ? QStringLiteral("QX7 A") : m_context.deviceName();
}

// Reads the store rather than m_rows, whose names are translated; a position outside the list
// gives an empty string.
QString ProfilePanelModel::storedName(int index) const {
    const QStringList names = profileNames(m_context.profile().profiles());
    return index >= 0 && index < names.size() ? names[index] : QString();
}

std::optional<int> ProfilePanelModel::activeRow() const {
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        if (m_rows[i].active)
            return int(i);
    }
    return std::nullopt;
}

bool ProfilePanelModel::busy() const {
    return m_context.profileSwitchRunning();
}

bool ProfilePanelModel::canAdd() const {
    return !m_context.profile().isFull();
}

void ProfilePanelModel::show() {
    ProfileStore &store = m_context.profile();
    // A list that is already loaded is not loaded again when the panel reappears, and without a
    // device id there is no list to ask for.
    if (store.count() == 0 && !m_context.deviceId().isEmpty())
        store.initProfiles(m_context.deviceId());
    normalizeNames();
    refresh();
}

void ProfilePanelModel::normalizeNames() {
    ProfileStore &store = m_context.profile();
    const QStringList names = profileNames(store.profiles());
    bool old = false;
    for (const QString &name : names)
        old = old || oldOnboardNames().contains(name);
    // Returning here keeps the store from being written each time the panel is shown or the
    // language changes when no old name is left.
    if (!old)
        return;
    store.setProfiles([](const nlohmann::ordered_json &profiles) {
        nlohmann::ordered_json renamed = profiles;
        for (auto &profile : renamed) {
            // The object check comes first because assigning a member by name to a JSON value of
            // another kind, such as a number, throws.
            if (profile.is_object() && oldOnboardNames().contains(profileName(profile)))
                profile["name"] = QString::fromUtf16(onboardProfileName).toStdString();
        }
        return renamed;
    });
}

void ProfilePanelModel::refresh() {
    const nlohmann::ordered_json profiles = m_context.profile().profiles();
    QList<Row> rows;
    for (const auto &profile : profiles) {
        Row row;
        row.name = m_context.t(profileName(profile));
        row.active = isActiveProfile(profile);
        // The list is still empty only while the first row is built, so row 0 gets false for both
        // and the later rows get true.
        row.canRename = row.canDelete = !rows.isEmpty();
        rows.append(row);
    }
    m_rows = rows;
    emit changed();
}

QCoro::Task<bool> ProfilePanelModel::switchTo(int index) {
    if (index < 0 || index >= m_rows.size())
        co_return false;
    co_return co_await switchProfile(m_context, index);
}

ProfileNameNotice ProfilePanelModel::createNotice(const QString &name) const {
    return checkNewProfileName(name, profileNames(m_context.profile().profiles()));
}

bool ProfilePanelModel::create(const QString &name) {
    // The name and the free place are checked again here, so a caller that skipped createNotice
    // cannot add a profile with a refused name. The copy is taken from the context's current
    // profile.
    if (createNotice(name) != ProfileNameNotice::None || !canAdd())
        return false;
    m_context.profile().createProfile(name, m_context.profileIndex());
    return true;
}

ProfileNameNotice ProfilePanelModel::renameNotice(int index, const QString &name) const {
    return checkProfileRename(name, index, profileNames(m_context.profile().profiles()));
}

bool ProfilePanelModel::rename(int index, const QString &name) {
    // Zero is refused along with negative positions because row 0 is the onboard profile.
    // renameNotice also gets the position, so the check can tell the profile's own name from the
    // others.
    if (index <= 0 || index >= m_rows.size() ||
        renameNotice(index, name) != ProfileNameNotice::None)
        return false;
    m_context.profile().renameProfile(index, name);
    return true;
}

bool ProfilePanelModel::deletable(int index) const {
    return index > 0 && index < m_rows.size();
}

ProfilePanelModel::DeleteOutcome ProfilePanelModel::remove(int index) {
    if (!deletable(index))
        return DeleteOutcome::NotAllowed;
    // The store could delete an active profile by making its neighbour active first; the panel
    // refuses instead, so a deletion here does not change the active profile. Reading the row is
    // in range because deletable has checked the position.
    if (m_rows[index].active)
        return DeleteOutcome::ActiveRefused;
    m_context.profile().delProfile(index);
    return DeleteOutcome::Deleted;
}

std::optional<ProfileExport> ProfilePanelModel::exportFile(int index) const {
    return exportProfile(m_context.profile(), index, m_context.deviceName(),
                         m_context.translator());
}

ProfileImportOutcome ProfilePanelModel::importFile(const QString &path) {
    const ProfileImportOutcome outcome =
        importProfileFile(m_context.profile(), path, m_context.deviceName());
    qCInfo(lcProfiles) << "profile import:" << int(outcome);
    return outcome;
}

} // namespace t3orb
