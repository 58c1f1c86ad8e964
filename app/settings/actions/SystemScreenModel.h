#pragma once

#include "Features.h"
#include "base/Notice.h"
#include "firmware/FirmwareUpdater.h"

#include <QList>
#include <QObject>
#include <QString>

#include <memory>

namespace t3orb {

class DeviceContext;

// The system screen without its widgets: the firmware version row and the factory reset row
// with their derived texts and states, the update dialog's state and progress, and the two
// actions (online update, factory reset) as whole operations. The rows follow the connection
// mode, the mouse's version, the latest version and the language. The updater is made with the
// model and lives as long as it.
class SystemScreenModel : public QObject {
    Q_OBJECT
public:
    static constexpr int ProgressResetMs = 3000;
    static constexpr int UpdateNoticeMs = 5000;
    static constexpr int ResetNoticeMs = 3000;

    struct Row {
        QString name;
        QString tips;
        QString btn;
        QString status; // "normal" or "disable"
        QString key;    // "mouseVersion" or "restoreFactorySetting"
        bool operator==(const Row &) const = default;
    };
    // How strongly a row's tip is drawn.
    enum class Tone { Full, Half, Accent };

    using Notice = t3orb::Notice;

    SystemScreenModel(DeviceContext &context, Features features, QObject *parent = nullptr);
    ~SystemScreenModel() override;

    // The version row, then the factory reset row.
    const QList<Row> &rows() const { return m_rows; }
    const Row &versionRow() const { return m_rows[0]; }
    const Row &resetRow() const { return m_rows[1]; }
    Tone tipTone(int row) const;
    QString upgradeTip() const;

    bool wired() const;
    bool updateAvailable() const;
    const QString &latestVersion() const { return m_latestVersion; }
    void setLatestVersion(const QString &version);
    // The image the update takes: the local file given to the program, or the built-in location.
    QString imageLocation() const;

    bool updateDialogOpen() const { return m_dialogOpen; }
    bool updateRunning() const { return m_running; }
    const FirmwareProgress &progress() const { return m_progress; }
    // The bar's value: the record's percent rounded down.
    int progressPercent() const;

    // --- what the user does ---
    // The "Update Online" button; ignored while the row is disabled.
    void openUpdateDialog();
    // The dialog's Cancel; ignored while an update runs.
    void closeUpdateDialog();
    // "Confirm Update": runs the whole update with the open mouse and reports it as a notice.
    // The dialog stays open; 3 s after the run the progress returns to idle.
    QCoro::Task<bool> confirmUpdate();
    // The same run without the dialog, from an image the caller chose (the command line). False
    // at once while a run is going or without a mouse; the cable is the caller's to check.
    QCoro::Task<bool> updateFrom(QString location);
    // The confirmed factory reset: the layout's defaults to the mouse, context and profile.
    QCoro::Task<void> restoreFactorySettings();

    FirmwareUpdater &updater() { return *m_updater; }

signals:
    void changed();
    void notice(const t3orb::Notice &notice);

private:
    void rebuildRows();
    void setProgress(const FirmwareProgress &progress);

    DeviceContext &m_context;
    Features m_features;
    QString m_latestVersion;
    QList<Row> m_rows;
    std::shared_ptr<FirmwareUpdater> m_updater;
    bool m_dialogOpen = false;
    bool m_running = false;
    FirmwareProgress m_progress;
    ClockTimerPtr m_progressReset;
};

} // namespace t3orb
