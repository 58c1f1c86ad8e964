#pragma once

#include "Features.h"
#include "widgets/ConfirmDialog.h"

#include <QPointer>
#include <QWidget>

class QLabel;

namespace t3orb {
class DeviceContext;
class SystemScreenModel;
} // namespace t3orb

namespace t3orb::ui {

class FirmwareUpdateDialog;
class MouseBodyView;
class SystemRow;

// The system settings screen: the tilting mouse on the left; on the right the firmware version
// row with the hint to use the cable, and the factory reset row. The update runs in its dialog;
// the factory reset asks first. Notices of both appear at the top of the window.
class SystemScreen : public QWidget {
    Q_OBJECT
public:
    SystemScreen(DeviceContext &context, Features features, QWidget *parent = nullptr);

    SystemScreenModel &model() const { return *m_model; }
    SystemRow *versionRow() const { return m_version; }
    SystemRow *resetRow() const { return m_reset; }
    QLabel *upgradeTipLabel() const { return m_upgradeTip; }
    MouseBodyView *mouseBody() const { return m_body; }
    FirmwareUpdateDialog *updateDialog() const { return m_updateDialog; }
    // The factory reset question while it is open; none otherwise.
    ConfirmDialog *resetDialog() const { return m_resetDialog; }

private:
    void refresh();
    void askFactoryReset();

    DeviceContext &m_context;
    SystemScreenModel *m_model;
    MouseBodyView *m_body;
    SystemRow *m_version;
    SystemRow *m_reset;
    QLabel *m_upgradeTip;
    FirmwareUpdateDialog *m_updateDialog;
    QPointer<ConfirmDialog> m_resetDialog;
};

} // namespace t3orb::ui
