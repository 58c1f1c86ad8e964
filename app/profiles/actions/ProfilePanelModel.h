#pragma once

#include "profiles/ProfileFile.h"
#include "profiles/ProfileNameRules.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

namespace t3orb {

class DeviceContext;

// The profile side panel without its widgets: the rows it shows, the name checks of its two
// dialogs, and the whole operations behind its buttons — switch, create, rename, delete, export,
// import — each running the store, the device context and the mouse in one place.
class ProfilePanelModel : public QObject {
    Q_OBJECT
public:
    struct Row {
        QString name; // in the current language
        bool active = false;
        bool canRename = false;
        bool canDelete = false;
    };

    enum class DeleteOutcome { Deleted, ActiveRefused, NotAllowed };

    explicit ProfilePanelModel(DeviceContext &context, QObject *parent = nullptr);
    ~ProfilePanelModel() override;

    // The device's name, "QX7 A" until the first is taken over.
    QString title() const;
    const QList<Row> &rows() const { return m_rows; }
    // The name as stored, for the rename dialog.
    QString storedName(int index) const;
    std::optional<int> activeRow() const;
    // Create and import are offered below six profiles.
    bool canAdd() const;
    bool busy() const;

    // The panel came into view: loads the device's list when none is loaded yet and gives old
    // onboard names their key, so they show in the current language (done again at every
    // language change).
    void show();

    // Makes profile `index` the active one and writes it to the mouse. Ignored (false) while a
    // switch runs, for the active profile and for a position outside the list; the task ends
    // when the mouse has the profile or its writes failed.
    QCoro::Task<bool> switchTo(int index);

    ProfileNameNotice createNotice(const QString &name) const;
    // A copy of the current profile under `name`; false (nothing changed) when the name fails.
    bool create(const QString &name);
    ProfileNameNotice renameNotice(int index, const QString &name) const;
    bool rename(int index, const QString &name);
    // Whether the row offers Delete at all (not the onboard profile).
    bool deletable(int index) const;
    DeleteOutcome remove(int index);

    // The file for the profile at `index`, named in the current language.
    std::optional<ProfileExport> exportFile(int index) const;
    // Adds the profile of a chosen or dropped file; the notice to show comes with the outcome.
    ProfileImportOutcome importFile(const QString &path);

signals:
    void changed();

private:
    void refresh();
    void normalizeNames();

    DeviceContext &m_context;
    QList<Row> m_rows;
};

} // namespace t3orb
