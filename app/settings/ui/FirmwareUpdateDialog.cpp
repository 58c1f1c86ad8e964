/*
 * Shows SystemScreenModel's update state: refresh() sets the texts, decides which parts are
 * visible and opens or closes the window to match the model. The buttons and Escape do not close
 * the window themselves. They call the model, and the window follows when the changed signal
 * brings refresh() round again.
 */
#include "FirmwareUpdateDialog.h"

#include "StripedProgressBar.h"

#include "context/DeviceContext.h"
#include "firmware/FirmwareLogging.h"
#include "settings/actions/SystemScreenModel.h"
#include "widgets/Theme.h"
#include "widgets/ThemeSheets.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace t3orb::ui {

FirmwareUpdateDialog::FirmwareUpdateDialog(SystemScreenModel &model, DeviceContext &context,
                                           QWidget *parent)
    : PanelDialog(parent), m_model(model), m_context(context), m_title(new QLabel(this)),
      m_question(new QLabel(this)), m_message(new QLabel(this)),
      m_bar(new StripedProgressBar(this)), m_cancel(new QPushButton(this)),
      m_confirm(new QPushButton(this)) {
    // With the width fixed, adjustSize() in refresh() only changes the height.
    setFixedWidth(480);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 24);
    column->setSpacing(0);
    m_title->setStyleSheet(theme::dialogTitleStyle());
    column->addWidget(m_title);
    column->addSpacing(14);
    for (QLabel *label : {m_question, m_message}) {
        label->setWordWrap(true);
        label->setStyleSheet(theme::dialogTextStyle());
        column->addWidget(label);
    }
    column->addSpacing(12);
    column->addWidget(m_bar);

    // The buttons and the room above them go away together while an update runs.
    m_buttonRow = new QWidget(this);
    m_buttonRow->setObjectName(QStringLiteral("buttonRow"));
    m_buttonRow->setStyleSheet(theme::dialogButtonRowStyle());
    auto *buttons = new QHBoxLayout(m_buttonRow);
    buttons->setContentsMargins(0, 24, 0, 0);
    buttons->setSpacing(12);
    m_confirm->setProperty("accent", true);
    m_confirm->setDefault(true);
    for (QPushButton *button : {m_cancel, m_confirm}) {
        button->setMinimumSize(112, 38);
        button->setCursor(Qt::PointingHandCursor);
    }
    buttons->addWidget(m_cancel);
    buttons->addStretch(1);
    buttons->addWidget(m_confirm);
    column->addWidget(m_buttonRow);

    connect(m_cancel, &QPushButton::clicked, &m_model, &SystemScreenModel::closeUpdateDialog);
    connect(m_confirm, &QPushButton::clicked, &m_model, [this] {
        // The model is the connection's context object, yet the lambda uses this dialog's members.
        // That holds because the sending button is a child of the dialog, so the connection ends
        // with it.
        m_context.work().start(m_model.confirmUpdate(), lcFirmware(), "the firmware update");
    });
    connect(&m_model, &SystemScreenModel::changed, this, &FirmwareUpdateDialog::refresh);
    refresh();
}

void FirmwareUpdateDialog::refresh() {
    const QString title = m_context.t(QStringLiteral("upgrade"));
    m_title->setText(title);
    setAccessibleName(title);
    m_question->setText(m_context.t(QStringLiteral("upgradeConfirm")));
    m_cancel->setText(m_context.t(QStringLiteral("cancel")));
    m_cancel->setAccessibleName(m_cancel->text());
    m_confirm->setText(m_context.t(QStringLiteral("confirmUpgrade")));
    m_confirm->setAccessibleName(m_confirm->text());

    // Before a run: the question. During one and for a while after: its message and bar.
    const bool running = m_model.updateRunning();
    // Idle shows the question and the buttons; a run shows message and bar without buttons. After
    // a run, while the status is not yet "idle", message and bar stay and the buttons come back.
    const bool progressShown = running || m_model.progress().status != u"idle";
    m_question->setVisible(!progressShown);
    m_message->setVisible(progressShown);
    m_message->setText(m_model.progress().message);
    m_bar->setVisible(progressShown);
    m_bar->setValue(m_model.progressPercent());
    m_bar->setBusy(running);
    m_buttonRow->setVisible(!running);
    adjustSize();

    // Comparing with isVisible() makes repeated changes harmless: the window opens or closes only
    // when it disagrees with the model. The base class's reject() is named because this class's
    // own only asks the model and would leave the window open.
    if (m_model.updateDialogOpen() && !isVisible())
        open();
    else if (!m_model.updateDialogOpen() && isVisible())
        QDialog::reject();
}

void FirmwareUpdateDialog::reject() {
    // Escape: a running update keeps its dialog.
    m_model.closeUpdateDialog();
}

} // namespace t3orb::ui
