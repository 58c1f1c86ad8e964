#pragma once

#include "widgets/PanelDialog.h"

class QLabel;
class QPushButton;

namespace t3orb {
class DeviceContext;
class SystemScreenModel;
} // namespace t3orb

namespace t3orb::ui {

class StripedProgressBar;

// The update dialog: the question before an update, then the run's message over a striped
// progress bar. It follows the model: it opens and closes with `updateDialogOpen`, hides its
// buttons while the update runs, and only its Cancel closes it (Escape too, but never while the
// update runs).
class FirmwareUpdateDialog : public PanelDialog {
    Q_OBJECT
public:
    FirmwareUpdateDialog(SystemScreenModel &model, DeviceContext &context,
                         QWidget *parent = nullptr);

    QPushButton *cancelButton() const { return m_cancel; }
    QPushButton *confirmButton() const { return m_confirm; }
    QLabel *messageLabel() const { return m_message; }
    StripedProgressBar *progressBar() const { return m_bar; }

    void reject() override;

private:
    void refresh();

    SystemScreenModel &m_model;
    DeviceContext &m_context;
    QLabel *m_title;
    QLabel *m_question;
    QLabel *m_message;
    StripedProgressBar *m_bar;
    QWidget *m_buttonRow;
    QPushButton *m_cancel;
    QPushButton *m_confirm;
};

} // namespace t3orb::ui
